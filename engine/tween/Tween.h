// Wobble engine — a handle to one tween: a value animated from its present state to an end.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

/// A tween of one value through a getter and a setter (or a delayed call, which animates
/// nothing). Made by TweenSystem::To, the Do* helpers of TransformTweens.h and ColorTweens.h, and
/// DelayedCall. See TweenControls for the shared controls and the lifetime rules.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;

    /// The curve; DEFAULT_EASE (quadratic ease-out) when never set.
    Tween SetEase(Ease ease) const;
    /// Back curves: the overshoot (default 1.70158).
    Tween SetEase(Ease ease, float overshoot) const;
    /// Elastic curves: amplitude (>= 1) and period (0: the standard one).
    Tween SetEase(Ease ease, float amplitude, float period) const;
    /// The end given at creation is an offset from the start value read when the tween starts.
    Tween SetRelative(bool relative = true) const;

private:
    friend class TweenSystem;
    friend class TweenControls<Tween>;
    Tween(TweenSystem* system, TweenId id) : TweenControls(system, id) {}
};

extern template class TweenControls<Tween>;

}  // namespace engine
