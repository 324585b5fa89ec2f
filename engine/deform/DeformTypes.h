// Wobble engine — registration of the deformation component types.
#pragma once

namespace engine {

/// Registers RaycastReporter, InteractiveSurface and MeshColliderRefresher with their fields. Safe
/// to call more than once.
void RegisterDeformTypes();

}  // namespace engine
