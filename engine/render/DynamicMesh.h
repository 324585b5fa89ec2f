// Wobble engine — a mesh whose vertices code changes while the game runs (a dented surface).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Bounds.h"

namespace engine {

/// Positions, normals and surface coordinates of an indexed triangle list in the object's local
/// space, drawn by a MeshRenderer on the same object whose named mesh is `MESH_NAME`.
///
/// A back end keeps its own copy on the GPU. It remembers the `Version()` it last copied and asks
/// `ChangedSince` which vertices to send again, so a dent that moves a hundred vertices sends a
/// hundred vertices, not the whole surface. The mesh keeps the ranges of its last
/// `CHANGE_HISTORY` updates; a reader further behind, or one behind a `SetMesh`, takes it whole.
/// Main thread only.
class DynamicMesh final : public Component {
public:
    static constexpr const char* MESH_NAME = "Dynamic";
    static constexpr std::size_t CHANGE_HISTORY = 32;

    /// Replaces the whole mesh (uvs may be empty; indices three per triangle).
    void SetMesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                 std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices);
    /// Vertex `indices[k]` takes `positions[k]` and `normals[k]`; indices past the end are
    /// skipped. The change is recorded as the range from the lowest index to the highest.
    void UpdateVertices(std::span<const std::uint32_t> indices,
                        std::span<const glm::vec3> positions, std::span<const glm::vec3> normals);

    const std::vector<glm::vec3>& Positions() const { return _positions; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    /// The box around the positions given to SetMesh (updates do not change it).
    const Bounds& LocalBounds() const { return _bounds; }

    /// Grows by one with every change; 0 for a mesh never set.
    std::uint64_t Version() const { return _version; }
    /// The vertices [first, end) that changed after `version`. False when the reader must take
    /// the whole mesh: the topology changed after `version`, or the history does not reach back.
    bool ChangedSince(std::uint64_t version, std::size_t& first, std::size_t& end) const;

    static void Reflect(TypeBuilder<DynamicMesh>& type);

private:
    struct Change {
        std::uint64_t version = 0;
        std::size_t first = 0;
        std::size_t end = 0;
    };

    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    std::uint64_t _version = 0;
    std::uint64_t _topologyVersion = 0;
    std::array<Change, CHANGE_HISTORY> _changes{};
    std::size_t _changeCount = 0;  ///< updates since the last SetMesh, capped by the history
    std::size_t _nextChange = 0;
};

}  // namespace engine
