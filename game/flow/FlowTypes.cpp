// Wobble — registration of the game-flow components with the reflection registry.
#include "game/flow/FlowTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelEntry.h"
#include "game/flow/LevelList.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSuccessEffect.h"
#include "game/flow/LevelTimerDebug.h"
#include "game/flow/managers/AppInitializer.h"
#include "game/flow/managers/AppManager.h"
#include "game/flow/managers/GameManager.h"
#include "game/jelly/ColDetect.h"
#include "game/ui/UiManager.h"

namespace tz::vesk::game {

// Binds each flow component class to the text name under which the reflection registry knows it.
// The names are separate string literals, so renaming a class in code leaves its registered name
// as it was.
void RegisterFlowTypes() {
    engine::RegisterType<Level>("Level");
    engine::RegisterType<LevelManager>("LevelManager");
    engine::RegisterType<LevelList>("LevelList");
    engine::RegisterType<LevelEntry>("LevelEntry");
    engine::RegisterType<LevelTimerDebug>("LevelTimerDebug");
    engine::RegisterType<LevelSuccessEffect>("LevelSuccessEffect");
    // The leading :: picks the global class; unqualified, the name would mean the GameManager of
    // this namespace.
    engine::RegisterType<::GameManager>("GameManager");
    // The framework-side managers: their bases are registered by RegisterFrameworkTypes.
    engine::RegisterType<AppManager>("AppManager");
    // The second GameManager takes a qualified name, which keeps the two registrations apart.
    engine::RegisterType<GameManager>("tz.vesk.game.GameManager");
    engine::RegisterType<AppInitializer>("AppInitializer");
}

}  // namespace tz::vesk::game
