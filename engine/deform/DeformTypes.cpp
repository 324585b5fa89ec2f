// Wobble engine — registration of the deformation component types.
#include "engine/deform/DeformTypes.h"

#include "engine/deform/InteractiveSurface.h"
#include "engine/deform/MeshColliderRefresher.h"
#include "engine/deform/RaycastReporter.h"

namespace engine {

void RegisterDeformTypes() {
    RegisterType<RaycastReporter>("RaycastReporter");
    RegisterType<InteractiveSurface>("InteractiveSurface");
    RegisterType<MeshColliderRefresher>("MeshColliderRefresher");
}

}  // namespace engine
