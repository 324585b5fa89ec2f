// Wobble engine — a mesh uploaded to the GPU: vertex array, vertex and index buffers.
#pragma once

#include <cstddef>
#include <span>

#include <epoxy/gl.h>

#include "engine/render/gl/MeshData.h"

namespace engine::gl {

/// Attribute locations every mesh shader uses.
enum : GLuint { ATTRIBUTE_POSITION = 0, ATTRIBUTE_NORMAL = 1, ATTRIBUTE_UV = 2 };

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
    void Draw() const;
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
