// Wobble — a hammer or press: one hit smashes the character and bites into the jelly.
#include "game/jelly/Smash.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/services/Haptics.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/PlayerContact.h"

using tz::vesk::game::GameEvents;
using tz::vesk::game::Sounds;

void Smash::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    engine::Log::Info("SMASHED THE PLAYER");
    // The jelly is looked up before anything changes, so a tagged collider with none behind it
    // leaves only the log line above.
    ColDetect* jelly = tz::vesk::game::JellyBehind(other.Owner());
    if (!jelly) return;
    // The form change is optional: a jelly without a player controller still takes the bite below.
    if (::Player* forms = jelly->PlayerController()) forms->Change();
    jelly->SmashScaleDown();
    if (Owner().CompareTag(PRESS_TAG)) {
        GameEvents::InvokePlaySounds(Sounds::Press);
    } else if (Owner().CompareTag(HAMMER_TAG)) {
        GameEvents::InvokePlaySounds(Sounds::Hammer);
    } else {
        // By now the form change and the bite have happened; this return skips only the haptic
        // impact.
        return;
    }
    // The preference is tested first, and an absent haptics service simply means no impact.
    if (IsHapticEnabled())
        if (engine::Haptics* haptics = engine::Services::Get<engine::Haptics>())
            haptics->HeavyImpact();
}

bool Smash::IsHapticEnabled() const {
    return tz::vesk::game::IsHapticPreferenceOn();
}

void Smash::Reflect(engine::TypeBuilder<Smash>& /*type*/) {}
