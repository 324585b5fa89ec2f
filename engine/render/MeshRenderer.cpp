// Wobble engine — a renderer of one mesh: a primitive or a named generated mesh.
#include "engine/render/MeshRenderer.h"

namespace engine {

// Describes which mesh a renderer shows and how large it is in local space, for primitives from
// fixed sizes and for named meshes from the stored bounds. Setting a named mesh changes kind, name
// and bounds together, so they agree.
void MeshRenderer::SetNamedMesh(std::string name, const Bounds& bounds) {
    _mesh = MeshKind::Named;
    _meshName = std::move(name);
    _meshBoundsCenter = bounds.center;
    _meshBoundsSize = bounds.size;
}

Bounds MeshRenderer::LocalBounds() const {
    switch (_mesh) {
        case MeshKind::Box:
            return {{0, 0, 0}, {1, 1, 1}};
        case MeshKind::Sphere:
            return {{0, 0, 0}, {1, 1, 1}};
        case MeshKind::Capsule:
            return {{0, 0, 0}, {1, 2, 1}};
        case MeshKind::Cylinder:
            return {{0, 0, 0}, {1, 2, 1}};
        case MeshKind::Plane:
            // Flat shapes have zero extent along their normal, so code that divides by a bounds
            // size must allow for 0.
            return {{0, 0, 0}, {10, 0, 10}};
        case MeshKind::Quad:
            return {{0, 0, 0}, {1, 1, 0}};
        case MeshKind::Named:
            break;
    }
    // Reached for Named, which leaves the switch through its break.
    return {_meshBoundsCenter, _meshBoundsSize};
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Base<Renderer>()
        .Field<&MeshRenderer::_mesh>("_mesh")
        .Field<&MeshRenderer::_meshName>("_meshName")
        .Field<&MeshRenderer::_meshBoundsCenter>("_meshBoundsCenter")
        .Field<&MeshRenderer::_meshBoundsSize>("_meshBoundsSize");
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Base<MeshRenderer>();
}

}  // namespace engine
