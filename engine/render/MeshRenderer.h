// Wobble engine — a renderer of one mesh: a primitive or a named generated mesh.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"
#include "engine/render/Renderer.h"

namespace engine {

/// The shapes a back end knows how to build. Primitives have the usual unit sizes: box 1 × 1 × 1,
/// sphere of diameter 1, capsule and cylinder 1 wide and 2 high along y, plane 10 × 10 in x/z,
/// quad 1 × 1 in x/y facing -z. `Named` is a mesh some code generates (a track surface, the
/// jelly body) and registers with the back end under `_meshName`; its bounds are given in data
/// or by that code.
enum class MeshKind : int { Box, Sphere, Capsule, Cylinder, Plane, Quad, Named };

class MeshRenderer : public Renderer {
public:
    MeshKind Mesh() const { return _mesh; }
    void SetMesh(MeshKind kind) { _mesh = kind; }
    const std::string& MeshName() const { return _meshName; }
    /// Switches to a named mesh whose local bounds are `bounds`.
    void SetNamedMesh(std::string name, const Bounds& bounds);

    Bounds LocalBounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer>& type);

private:
    MeshKind _mesh = MeshKind::Box;
    std::string _meshName;
    glm::vec3 _meshBoundsCenter{0.0f};
    glm::vec3 _meshBoundsSize{1.0f};
};

/// A mesh renderer whose mesh a skeleton or a deformer moves. The engine draws it like a mesh
/// renderer; it is its own type because game content tells the two apart.
class SkinnedMeshRenderer final : public MeshRenderer {
public:
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& type);
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::MeshKind, {0, "Box"}, {1, "Sphere"}, {2, "Capsule"}, {3, "Cylinder"},
                  {4, "Plane"}, {5, "Quad"}, {6, "Named"});
