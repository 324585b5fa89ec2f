// Wobble engine — a mesh uploaded to the GPU: vertex array, vertex and index buffers.
#pragma once

#include <cstddef>
#include <span>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/MeshData.h"

namespace engine::gl {

/// Attribute locations every mesh shader uses. The model matrix (four columns) and the two
/// colours come per instance.
enum : GLuint {
    ATTRIBUTE_POSITION = 0,
    ATTRIBUTE_NORMAL = 1,
    ATTRIBUTE_UV = 2,
    ATTRIBUTE_MODEL = 3,
    ATTRIBUTE_COLOR = 7,
    ATTRIBUTE_COLOR2 = 8,
};

/// What differs between copies of one mesh drawn in one call.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 color2{1.0f};
};

/// Owns its GL objects; the context must outlive it. Upload again to replace the contents.
class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// `dynamic`: the vertices will be rewritten often (UpdateVertices).
    void Upload(const MeshData& mesh, bool dynamic = false);
    /// Overwrites vertices from `first` in place; the range must lie inside the uploaded mesh.
    void UpdateVertices(std::size_t first, std::span<const MeshVertex> vertices);
    /// Draws `count` copies, their instance data read from `instances` (an array buffer of
    /// MeshInstance) from the `first`th on; of the mesh, `indexCount` indices from `firstIndex`
    /// (all of them when `indexCount` is negative).
    void DrawInstances(GLuint instances, std::size_t first, GLsizei count, GLsizei firstIndex = 0,
                       GLsizei indexCount = -1) const;
    GLsizei IndexCount() const { return _indexCount; }
    const Bounds& LocalBounds() const { return _bounds; }

private:
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLsizei _indexCount = 0;
    std::size_t _vertexCount = 0;
    Bounds _bounds;
};

}  // namespace engine::gl
