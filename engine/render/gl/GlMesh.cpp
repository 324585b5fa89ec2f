// Wobble engine — a mesh uploaded to the GPU: vertex array, vertex and index buffers.
#include "engine/render/gl/GlMesh.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

// Uploads a mesh into one vertex array with its vertex and index buffers, then draws instanced
// copies of it. Upload records the per-vertex layout in the vertex array but only enables the
// per-instance attributes and sets their divisors; DrawInstances points those at the caller's
// instance buffer on each draw. Upload has to come first, as it also sets the counts that
// UpdateVertices and DrawInstances clamp against.
GlMesh::~GlMesh() {
    if (_indexBuffer != 0) glDeleteBuffers(1, &_indexBuffer);
    if (_vertexBuffer != 0) glDeleteBuffers(1, &_vertexBuffer);
    if (_vertexArray != 0) glDeleteVertexArrays(1, &_vertexArray);
}

void GlMesh::Upload(const MeshData& mesh, bool dynamic) {
    // The GL names are generated once; a later Upload keeps them and replaces the buffers'
    // contents.
    if (_vertexArray == 0) {
        glGenVertexArrays(1, &_vertexArray);
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
    }
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // The vertex array must already be bound: it stores this binding, so DrawInstances need not
    // bind the index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(ATTRIBUTE_NORMAL);
    glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(ATTRIBUTE_UV);
    glVertexAttribPointer(ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(ATTRIBUTE_MODEL + column);
        // Divisor 1 advances the attribute once per instance, not per vertex. A mat4 takes four
        // locations, here 3 to 6.
        glVertexAttribDivisor(ATTRIBUTE_MODEL + column, 1);
    }
    glEnableVertexAttribArray(ATTRIBUTE_COLOR);
    glVertexAttribDivisor(ATTRIBUTE_COLOR, 1);
    glEnableVertexAttribArray(ATTRIBUTE_COLOR2);
    glVertexAttribDivisor(ATTRIBUTE_COLOR2, 1);
    glBindVertexArray(0);
    _indexCount = static_cast<GLsizei>(mesh.indices.size());
    _vertexCount = mesh.vertices.size();
    _bounds = mesh.ComputeBounds();
}

void GlMesh::UpdateVertices(std::size_t first, std::span<const MeshVertex> vertices) {
    if (_vertexBuffer == 0 || first >= _vertexCount) return;
    // The check above keeps this subtraction from wrapping. With 100 vertices uploaded and `first`
    // 90, a span of 20 writes only 10.
    const std::size_t count = std::min(vertices.size(), _vertexCount - first);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshVertex)),
                    static_cast<GLsizeiptr>(count * sizeof(MeshVertex)), vertices.data());
}

void GlMesh::DrawInstances(GLuint instances, std::size_t first, GLsizei count, GLsizei firstIndex,
                           GLsizei indexCount) const {
    // Both values are held inside the index buffer: of 300 indices, `firstIndex` 240 with
    // `indexCount` 100 or -1 draws 60.
    firstIndex = std::clamp(firstIndex, 0, _indexCount);
    indexCount =
        indexCount < 0 ? _indexCount - firstIndex : std::min(indexCount, _indexCount - firstIndex);
    // A mesh never uploaded has an index count of 0 and also leaves here.
    if (indexCount <= 0 || count <= 0) return;
    glBindVertexArray(_vertexArray);
    // OpenGL ES 3.0 has no base instance: the instance attributes point at the first one.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A MeshInstance is 96 bytes, so `first` 2 gives 192, and model column 1 is read from byte
    // 208.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(ATTRIBUTE_MODEL + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) +
                                                            column * sizeof(glm::vec4)));
    glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(ATTRIBUTE_COLOR2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, color2)));
    // With an element buffer bound, the pointer argument is a byte offset: `firstIndex` 6 becomes
    // 24.
    glDrawElementsInstanced(
        GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)),
        count);
}

}  // namespace engine::gl
