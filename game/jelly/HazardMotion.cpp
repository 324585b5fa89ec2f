// Wobble — the looping motion of a track hazard.
#include "game/jelly/HazardMotion.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Poses a track hazard from one number, the cycle position. OnStart records the rest pose and
// starts an endless linear tween, whose setter passes its value to ApplyCycle. That adds the
// phase, wraps the sum and builds a rotation or an offset from the rest pose, so the recording
// must come before the first ApplyCycle. The easing of a stamp lives in StampDepth, which is why
// the tween itself stays linear.
constexpr float STAMP_DOWN = 0.15f;  ///< share of the cycle spent falling
constexpr float STAMP_HOLD = 0.35f;  ///< end of the hold at the bottom

/// How far down a stamp is at cycle position u: 0 at rest, 1 at the bottom.
float StampDepth(float u) {
    if (u < STAMP_DOWN) {
        const float t = u / STAMP_DOWN;
        // Halfway through the fall, at u = 0.075, t is 0.5 and the depth only 0.25.
        return t * t;  // accelerating, like a falling weight
    }
    if (u < STAMP_HOLD) return 1.0f;
    const float t = (u - STAMP_HOLD) / (1.0f - STAMP_HOLD);
    // A smoothstep run backwards: its slope is zero at both ends, so the rise leaves the bottom
    // and reaches rest without a jerk. At u = 0.675, t is 0.5 and the depth 0.5.
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

}  // namespace

void HazardMotion::OnStart() {
    _restRotation = GetTransform().LocalRotation();
    _restPosition = GetTransform().LocalPosition();
    // Written as a negated comparison so that a NaN period is turned away along with zero and
    // negative ones; the hazard then stays at rest.
    if (!(_period > 0.0f)) return;
    const engine::Ref<HazardMotion> self(this);
    // Puts the hazard at its phase at once, without waiting for the tween's first update.
    ApplyCycle(0.0f);
    _loop = engine::Tweens::Of(GetEngine())
                .To([] { return 0.0f; },
                    [self](float u) {
                        if (HazardMotion* motion = self.Get()) motion->ApplyCycle(u);
                    },
                    1.0f, _period)
                .SetEase(engine::Ease::Linear)
                .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Restart)
                .SetTarget(engine::Ref<engine::Object>(this));
}

void HazardMotion::OnDestroy() {
    // The tween loops forever, so it has to be ended by hand.
    if (_loop.IsActive()) _loop.Kill();
}

void HazardMotion::ApplyCycle(float u) {
    float shifted = u + _phase;
    // Drops whole turns: 0.75 with a phase of 0.5 gives 1.25, then 0.25. A phase of -0.25 at u = 0
    // gives 0.75.
    shifted -= std::floor(shifted);
    _cycle = shifted;
    engine::Transform& transform = GetTransform();
    // Normalizing a zero vector would yield NaN, so an axis of zero length falls back to local x.
    const glm::vec3 axis =
        glm::length(_axis) > 0.0f ? glm::normalize(_axis) : glm::vec3(1.0f, 0.0f, 0.0f);
    switch (_kind) {
        case HazardMotionKind::Spin:
            transform.SetLocalRotation(_restRotation *
                                       glm::angleAxis(glm::two_pi<float>() * shifted, axis));
            break;
        case HazardMotionKind::Swing: {
            const float degrees = _amplitude * std::sin(glm::two_pi<float>() * shifted);
            transform.SetLocalRotation(_restRotation * glm::angleAxis(glm::radians(degrees), axis));
            break;
        }
        case HazardMotionKind::Stamp:
            transform.SetLocalPosition(_restPosition + _travel * StampDepth(shifted));
            break;
    }
}

void HazardMotion::Reflect(engine::TypeBuilder<HazardMotion>& type) {
    type.Field<&HazardMotion::_kind>("_kind")
        .Field<&HazardMotion::_period>("_period")
        .Field<&HazardMotion::_phase>("_phase")
        .Field<&HazardMotion::_axis>("_axis")
        .Field<&HazardMotion::_amplitude>("_amplitude")
        .Field<&HazardMotion::_travel>("_travel")
        .State<&HazardMotion::_cycle>("_cycle");
}
