// Wobble engine — registration of the deformation component types.
#pragma once

namespace engine {

/// Registers RaycastReporter with its reflected fields. Safe to call more than once.
void RegisterDeformTypes();

}  // namespace engine
