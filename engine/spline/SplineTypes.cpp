// Wobble engine — registration of the spline module's component types.
#include "engine/spline/SplineTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePlacement.h"
#include "engine/spline/SplinePositioner.h"

namespace engine {

void RegisterSplineTypes() {
    RegisterType<Spline>("Spline");
    RegisterType<SplineFollower>("SplineFollower");
    RegisterType<SplinePositioner>("SplinePositioner");
    RegisterType<SplinePlacement>("SplinePlacement");
}

}  // namespace engine
