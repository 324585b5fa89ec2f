// Wobble engine — registration of the render module's component types.
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

// The list is written out by hand: a component type added to this module needs its own line here
// and its header included above, because the function finds no types by itself. The names carry no
// namespace, so Camera is registered as plain "Camera".
void RegisterRenderTypes() {
    RegisterType<Camera>("Camera");
    RegisterType<Renderer>("Renderer");
    RegisterType<MeshRenderer>("MeshRenderer");
    RegisterType<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterType<SpriteRenderer>("SpriteRenderer");
    RegisterType<ParticleSystem>("ParticleSystem");
    RegisterType<WorldText>("WorldText");
    RegisterType<Animator>("Animator");
    RegisterType<DynamicMesh>("DynamicMesh");
}

}  // namespace engine
