// Wobble — a flame jet on one side of the track.
#include "game/jelly/FlameThrower.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/Joint.h"
#include "game/jelly/PlayerContact.h"

namespace {

// Turns the player's contact with the jet into one shrink on entry, a sideways push while inside
// and a burn effect that lasts until the exit. The three handlers first resolve the collider to a
// jelly and do nothing when the tag differs or no jelly is found. Entry and exit pick the effect
// by the same side test, so the one started is the one stopped.
ColDetect* BurningJelly(engine::Collider& other) {
    if (!other.Owner().CompareTag(tz::vesk::game::PLAYER_TAG)) return nullptr;
    return tz::vesk::game::JellyBehind(other.Owner());
}

/// A jet on the left burns the jelly's right side, and the other way round.
engine::ParticleSystem* BurnEffect(const ColDetect& jelly, bool isLeft) {
    return isLeft ? jelly.FlameParticleRight() : jelly.FlameParticleLeft();
}

}  // namespace

void FlameThrower::OnTriggerEnter(engine::Collider& other) {
    ColDetect* jelly = BurningJelly(other);
    if (!jelly) return;
    jelly->SmashScaleDown();
    if (engine::ParticleSystem* effect = BurnEffect(*jelly, _isLeft)) effect->Play();
}

void FlameThrower::OnTriggerStay(engine::Collider& other) {
    ColDetect* jelly = BurningJelly(other);
    if (!jelly) return;
    // A jelly without a sway body is simply not pushed; the shrink and the effect do not depend on
    // it.
    if (::Joint* sway = jelly->Joint()) {
        if (_isLeft) {
            sway->ForceRight();
        } else {
            sway->ForceLeft();
        }
    }
}

void FlameThrower::OnTriggerExit(engine::Collider& other) {
    ColDetect* jelly = BurningJelly(other);
    if (!jelly) return;
    if (engine::ParticleSystem* effect = BurnEffect(*jelly, _isLeft)) effect->Stop();
}

void FlameThrower::Reflect(engine::TypeBuilder<FlameThrower>& type) {
    type.Field<&FlameThrower::_isLeft>("_isLeft");
}
