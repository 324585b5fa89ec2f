// Wobble engine — registration of the deformation component types.
#include "engine/deform/DeformTypes.h"

#include "engine/deform/RaycastReporter.h"

namespace engine {

void RegisterDeformTypes() {
    RegisterType<RaycastReporter>("RaycastReporter");
}

}  // namespace engine
