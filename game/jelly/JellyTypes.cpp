// Wobble — registration of the jelly's components with the reflection registry.
#include "game/jelly/JellyTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/UiTypes.h"
#include "game/flow/SoundManager.h"
#include "game/jelly/CameraTrigger.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/Joint.h"
#include "game/jelly/RaycastFollower.h"

namespace tz::vesk::game {

void RegisterJellyTypes() {
    // The play-start component drives a UI button, and the jelly template carries it.
    engine::RegisterUiTypes();
    engine::RegisterType<ColDetect>("ColDetect");
    engine::RegisterType<RaycastFollower>("RaycastFollower");
    engine::RegisterType<::Joint>("Joint");
    engine::RegisterType<CameraTrigger>("CameraTrigger");
    engine::RegisterType<SoundManager>("SoundManager");
}

}  // namespace tz::vesk::game
