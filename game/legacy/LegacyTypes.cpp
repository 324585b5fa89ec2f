// Wobble — registration of the road-builder components with the reflection registry.
#include "game/legacy/LegacyTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/legacy/GameHelper.h"
#include "game/legacy/Level.h"
#include "game/legacy/LevelManagerOLD.h"
#include "game/legacy/Road.h"
#include "game/legacy/RoadManager.h"

namespace tz::vesk::game {

void RegisterLegacyTypes() {
    engine::RegisterType<::GameHelper>("GameHelper");
    // "Level" names the current level root in every level template; see Level.h.
    engine::RegisterType<::Level>("LegacyLevel");
    engine::RegisterType<::Road>("Road");
    engine::RegisterType<::LevelManagerOLD>("LevelManagerOLD");
    engine::RegisterType<::RoadManager>("RoadManager");
}

}  // namespace tz::vesk::game
