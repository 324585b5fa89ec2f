// Wobble engine — a mesh whose vertices code changes while the game runs (a dented surface).
#include "engine/render/DynamicMesh.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>

namespace engine {

// Holds an indexed mesh on the CPU and numbers its changes so that a reader with its own copy can
// ask what it missed. SetMesh takes over whole arrays and marks a new topology version;
// UpdateVertices overwrites single vertices and records one range under the next version.
// ChangedSince compares the reader's version with those numbers and refuses when the reader has to
// copy the mesh whole.
void DynamicMesh::SetMesh(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                          std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices) {
    _positions = std::move(positions);
    _normals = std::move(normals);
    // Short normals are padded with +y and long ones cut. UpdateVertices checks an index against
    // the positions alone, so both arrays must have one length.
    _normals.resize(_positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    _uvs = std::move(uvs);
    _uvs.resize(_positions.size(), glm::vec2(0.0f));
    _indices = std::move(indices);
    _bounds = {};
    if (!_positions.empty()) {
        glm::vec3 low = _positions.front(), high = _positions.front();
        for (const glm::vec3& p : _positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        _bounds = {0.5f * (low + high), high - low};
    }
    _topologyVersion = ++_version;
    _changeCount = 0;
}

void DynamicMesh::UpdateVertices(std::span<const std::uint32_t> indices,
                                 std::span<const glm::vec3> positions,
                                 std::span<const glm::vec3> normals) {
    const std::size_t count = std::min({indices.size(), positions.size(), normals.size()});
    // An end of 0 means no index was in range, and then no version is used up. Indices 7 and 3
    // give the range [3, 8).
    std::size_t first = std::numeric_limits<std::size_t>::max(), end = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t v = indices[k];
        if (v >= _positions.size()) continue;
        _positions[v] = positions[k];
        _normals[v] = normals[k];
        first = std::min(first, v);
        end = std::max(end, v + 1);
    }
    if (end == 0) return;
    _changes[_nextChange] = {++_version, first, end};
    _nextChange = (_nextChange + 1) % CHANGE_HISTORY;
    _changeCount = std::min(_changeCount + 1, CHANGE_HISTORY);
}

bool DynamicMesh::ChangedSince(std::uint64_t version, std::size_t& first, std::size_t& end) const {
    first = std::numeric_limits<std::size_t>::max();
    end = 0;
    if (version >= _version) {
        first = end = 0;
        return true;
    }
    if (version < _topologyVersion) return false;
    // The oldest update kept must be no newer than the first one the reader missed.
    const std::uint64_t oldestKept = _version - _changeCount + 1;
    // At version 40 with 32 updates kept, the oldest is 9: a reader at 8 passes, one at 7 does
    // not.
    if (version + 1 < oldestKept) return false;
    for (std::size_t i = 0; i < _changeCount; ++i) {
        const Change& change = _changes[i];
        if (change.version <= version) continue;
        first = std::min(first, change.first);
        end = std::max(end, change.end);
    }
    return true;
}

void DynamicMesh::Reflect(TypeBuilder<DynamicMesh>& /*type*/) {
    // Nothing to load: the code that owns the mesh fills it.
}

}  // namespace engine
