// Wobble — a hammer or press: one hit smashes the character and bites into the jelly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

/// Needs a trigger collider on its object. Each entry of a collider tagged "Player" is one hit:
/// the character switches to its smashed form, the jelly takes the 0.25 bite (SmashScaleDown),
/// and — by this object's own tag — a press or hammer sound plays with a heavy haptic impact
/// (while the player allows haptics). A hazard with another tag hits silently. Staying inside
/// does nothing more. A player object without a jelly behind it is not hit at all.
class Smash : public engine::Component {
public:
    static constexpr const char* PRESS_TAG = "Press";
    static constexpr const char* HAMMER_TAG = "Hammer";

    static void Reflect(engine::TypeBuilder<Smash>& type);

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool IsHapticEnabled() const;
};
