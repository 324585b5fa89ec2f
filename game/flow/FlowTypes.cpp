// Wobble — registration of the game-flow components with the reflection registry.
#include "game/flow/FlowTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimerDebug.h"
#include "game/flow/RunEndStandIn.h"
#include "game/flow/StartupSceneLoader.h"

namespace tz::vesk::game {

// Pairs each component class with the string it is registered under. The string is separate from
// the C++ name, so renaming a class leaves its registered name as it was.
void RegisterFlowTypes() {
    engine::RegisterType<Level>("Level");
    engine::RegisterType<LevelManager>("LevelManager");
    engine::RegisterType<LevelTimerDebug>("LevelTimerDebug");
    // GameManager is declared at global scope, hence the leading `::`.
    engine::RegisterType<::GameManager>("GameManager");
    engine::RegisterType<StartupSceneLoader>("StartupSceneLoader");
    engine::RegisterType<RunEndStandIn>("RunEndStandIn");
}

}  // namespace tz::vesk::game
