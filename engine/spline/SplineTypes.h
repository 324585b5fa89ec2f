// Wobble engine — registration of the spline module's component types.
#pragma once

namespace engine {

/// Registers Spline, SplineFollower and SplinePositioner with the type registry. Safe to call
/// more than once.
void RegisterSplineTypes();

}  // namespace engine
