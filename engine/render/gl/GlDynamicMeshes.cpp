// Wobble engine — the GPU copies of DynamicMesh components, updated only where they changed.
#include "engine/render/gl/GlDynamicMeshes.h"

#include <algorithm>

#include "engine/render/DynamicMesh.h"

namespace engine::gl {
namespace {

// Copies the vertices from first up to but not including end. Normals and uvs are read at the
// position's index, so they must be at least as long as the range needs.
void Fill(const DynamicMesh& mesh, std::size_t first, std::size_t end,
          std::vector<MeshVertex>& out) {
    out.clear();
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    for (std::size_t v = first; v < end; ++v)
        out.push_back({positions[v], normals[v], uvs[v].x, uvs[v].y});
}

}  // namespace

// The reference points into the map's entry. Adding other meshes leaves it valid; it ends when
// Evict drops the entry.
const GlMesh& GlDynamicMeshes::MeshFor(const DynamicMesh& mesh, int frame) {
    Entry& entry = _entries[mesh.Id()];
    entry.lastFrame = frame;
    _lastUploaded = 0;
    // The index count tells a new, empty entry from an uploaded one even when the versions are
    // equal.
    if (entry.version == mesh.Version() && entry.mesh.IndexCount() > 0) return entry.mesh;
    std::size_t first = 0, end = 0;
    if (entry.mesh.IndexCount() > 0 && mesh.ChangedSince(entry.version, first, end)) {
        end = std::min(end, mesh.Positions().size());
        if (first < end) {
            Fill(mesh, first, end, _scratch);
            entry.mesh.UpdateVertices(first, _scratch);
            _lastUploaded = _scratch.size();
        }
    } else {
        MeshData data;
        Fill(mesh, 0, mesh.Positions().size(), data.vertices);
        data.indices = mesh.Indices();
        entry.mesh.Upload(data, true);
        _lastUploaded = data.vertices.size();
    }
    // Recorded even when the changed range was empty, so the next call returns early.
    entry.version = mesh.Version();
    return entry.mesh;
}

void GlDynamicMeshes::Evict(int frame, int frames) {
    // With frames at 60, a mesh last drawn in frame 100 survives frame 160 and goes at 161.
    std::erase_if(_entries,
                  [&](const auto& entry) { return frame - entry.second.lastFrame > frames; });
}

}  // namespace engine::gl
