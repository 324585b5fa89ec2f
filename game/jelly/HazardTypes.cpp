// Wobble — registration of the track objects that act on the jelly, and the form switcher.
#include "game/jelly/HazardTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/jelly/Collectible.h"
#include "game/jelly/Enemy.h"
#include "game/jelly/EnemyCollider.h"
#include "game/jelly/FlameThrower.h"
#include "game/jelly/HazardMotion.h"
#include "game/jelly/LevelEnd.h"
#include "game/jelly/Obstacle.h"
#include "game/jelly/Player.h"
#include "game/jelly/Smash.h"
#include "game/jelly/SplineStrip.h"

namespace tz::vesk::game {

// Ties each component class to the string that names it, one call per type, so the registry can
// find it by that name. The strings repeat the class names exactly; a component added to this
// group needs its own line here.
void RegisterHazardTypes() {
    engine::RegisterType<Obstacle>("Obstacle");
    engine::RegisterType<Smash>("Smash");
    engine::RegisterType<FlameThrower>("FlameThrower");
    engine::RegisterType<LevelEnd>("LevelEnd");
    // The leading :: selects the Player of the global scope, whatever the enclosing namespaces may
    // declare under that name.
    engine::RegisterType<::Player>("Player");
    engine::RegisterType<Collectible>("Collectible");
    engine::RegisterType<Enemy>("Enemy");
    engine::RegisterType<EnemyCollider>("EnemyCollider");
    engine::RegisterType<HazardMotion>("HazardMotion");
    engine::RegisterType<SplineStrip>("SplineStrip");
}

}  // namespace tz::vesk::game
