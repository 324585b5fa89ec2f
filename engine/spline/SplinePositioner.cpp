// Wobble engine — holds its object at one place along a spline.
#include "engine/spline/SplinePositioner.h"

#include "engine/core/Transform.h"

namespace engine {

void SplinePositioner::Reflect(TypeBuilder<SplinePositioner>& type) {
    // Only the three settings are registered; the record of the last placement is rebuilt by
    // ApplyToTransform.
    type.Field<&SplinePositioner::_spline>("_spline")
        .Field<&SplinePositioner::_fraction>("_fraction")
        .Field<&SplinePositioner::_motionOffset>("_motionOffset");
}

// A null spline leaves the object where it last stood, since ApplyToTransform returns before
// touching the transform.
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

void SplinePositioner::OnUpdate() {
    const Spline* spline = _spline.Get();
    if (!spline || StillPlaced(*spline)) return;
    ApplyToTransform();
}

// Compares exactly, without a tolerance, so even a tiny move of the object by other code makes
// OnUpdate place it again. The parent's matrix is compared too, because a moving parent carries
// the object off the curve while its local position and rotation stay equal.
bool SplinePositioner::StillPlaced(const Spline& spline) const {
    const Transform& transform = GetTransform();
    return spline.Id() == _placedSpline && spline.Revision() == _placedRevision &&
           _fraction == _placedFraction && _motionOffset == _placedOffset &&
           transform.LocalPosition() == _placedLocalPosition &&
           transform.LocalRotation() == _placedLocalRotation &&
           (transform.Parent() ? transform.Parent()->LocalToWorld() : glm::mat4(1.0f)) ==
               _placedParentMatrix;
}

void SplinePositioner::ApplyToTransform() {
    const Spline* spline = _spline.Get();
    if (!spline) return;
    // The curve clamps or wraps the fraction itself, so the stored value stays what was set.
    Transform& transform = GetTransform();
    _sample.Update(*spline, _fraction);
    Spline::PlaceAt(transform, _sample.Sample(), _sample.Rotation(), _motionOffset);
    _placedSpline = spline->Id();
    _placedRevision = spline->Revision();
    _placedFraction = _fraction;
    _placedOffset = _motionOffset;
    // Read back after PlaceAt has written them, so StillPlaced compares against the values the
    // transform itself reports.
    _placedLocalPosition = transform.LocalPosition();
    _placedLocalRotation = transform.LocalRotation();
    // Identity stands for no parent and must match the fallback in StillPlaced, or an unparented
    // object would be placed again every update.
    _placedParentMatrix = transform.Parent() ? transform.Parent()->LocalToWorld() : glm::mat4(1.0f);
}

}  // namespace engine
