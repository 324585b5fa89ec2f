// Wobble — what every track object asks about the thing that touched it.
#include "game/jelly/PlayerContact.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/RaycastFollower.h"

namespace tz::vesk::game {

// Answers two questions for track objects: which jelly stands behind a touching object, and
// whether haptics are allowed. Both look things up on each call and cache nothing, so a changed
// target or preference counts at once.
ColDetect* JellyBehind(const engine::SceneObject& player) {
    const auto* follower = player.GetComponent<RaycastFollower>();
    if (!follower) return nullptr;
    const engine::SceneObject* target = follower->Target();
    return target ? target->GetComponent<ColDetect>() : nullptr;
}

bool IsHapticPreferenceOn() {
    const engine::PreferenceStore* prefs = engine::Services::Get<engine::PreferenceStore>();
    // The setting works as an off switch: 0 allows haptics, and any other value forbids them.
    return (prefs ? prefs->GetInt("Haptic", 0) : 0) == 0;
}

}  // namespace tz::vesk::game
