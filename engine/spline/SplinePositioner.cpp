// Wobble engine — holds its object at one place along a spline.
#include "engine/spline/SplinePositioner.h"

#include "engine/core/Transform.h"

namespace engine {

void SplinePositioner::Reflect(TypeBuilder<SplinePositioner>& type) {
    type.Field<&SplinePositioner::_spline>("_spline")
        .Field<&SplinePositioner::_fraction>("_fraction")
        .Field<&SplinePositioner::_motionOffset>("_motionOffset");
}

void SplinePositioner::SetSpline(Ref<Spline> spline) {
    _spline = spline;
    ApplyToTransform();
}

void SplinePositioner::SetFraction(float fraction) {
    _fraction = fraction;
    ApplyToTransform();
}

void SplinePositioner::SetMotionOffset(const glm::vec2& offset) {
    _motionOffset = offset;
    ApplyToTransform();
}

void SplinePositioner::ApplyToTransform() {
    const Spline* spline = _spline.Get();
    if (!spline) return;
    // The curve clamps or wraps the fraction itself, so the stored value stays what was set.
    spline->Place(GetTransform(), _fraction, _motionOffset);
}

}  // namespace engine
