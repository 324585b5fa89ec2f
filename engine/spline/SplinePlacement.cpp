// Wobble engine — puts its object once at a distance along a spline and a sideways offset.
#include "engine/spline/SplinePlacement.h"

namespace engine {

void SplinePlacement::Apply() {
    const Spline* spline = _spline.Get();
    if (!spline) return;
    spline->Place(GetTransform(), spline->DistanceToFraction(_distance), _offset);
}

void SplinePlacement::Reflect(TypeBuilder<SplinePlacement>& type) {
    type.Field<&SplinePlacement::_spline>("_spline")
        .Field<&SplinePlacement::_distance>("_distance")
        .Field<&SplinePlacement::_offset>("_offset");
}

}  // namespace engine
