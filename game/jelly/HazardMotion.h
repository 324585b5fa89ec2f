// Wobble — the looping motion of a track hazard: a grinder's spin, a hammer's swing, a press's
// stamp.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"

/// What the cycle does to the object's local transform.
enum class HazardMotionKind : int {
    /// One full turn about `_axis` per cycle.
    Spin = 0,
    /// A pendulum about `_axis`: ±`_amplitude` degrees, a sine over the cycle.
    Swing = 1,
    /// Down by `_travel` fast (the first 15 % of the cycle), a hold, then slowly back up.
    Stamp = 2,
};

/// Drives its object's local rotation or position from one linear tween of the cycle position
/// (0 to 1 over `_period` seconds, looping), starting at `_phase` of the cycle when the level
/// starts. The motion is a function of game time since the start alone, so a replayed run meets
/// every hazard in the same pose. The pose the data gives is the rest pose the motion works from.
class HazardMotion : public engine::Component {
public:
    /// The pose at cycle position `u` (0..1), applied to the object.
    void ApplyCycle(float u);
    float CyclePosition() const { return _cycle; }

    static void Reflect(engine::TypeBuilder<HazardMotion>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    // Data.
    HazardMotionKind _kind = HazardMotionKind::Spin;
    float _period = 1.0f;                  ///< seconds per cycle
    float _phase = 0.0f;                   ///< cycle position at the start, 0..1
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};     ///< local axis of Spin and Swing
    float _amplitude = 60.0f;              ///< degrees either side, Swing
    glm::vec3 _travel{0.0f, -2.0f, 0.0f};  ///< local offset at the bottom of a Stamp

    // Run-time state.
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _restPosition{0.0f};
    float _cycle = 0.0f;
    engine::Tween _loop;
};

WOBBLE_ENUM_NAMES(HazardMotionKind, {0, "Spin"}, {1, "Swing"}, {2, "Stamp"});
