// Wobble — a flame jet on one side of the track.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

/// Needs a trigger collider on its object. A collider tagged "Player" entering takes the 0.25
/// bite out of the jelly behind it (once per entry) and lights the burning effect on the jelly's
/// side facing the jet; every physics step inside pushes the jelly's sway body away from the jet;
/// leaving puts the effect out.
class FlameThrower : public engine::Component {
public:
    bool IsLeft() const { return _isLeft; }

    static void Reflect(engine::TypeBuilder<FlameThrower>& type);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool _isLeft = false;  ///< the jet stands on the left side of the track
};
