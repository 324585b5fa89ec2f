// Wobble engine — the GPU copies of DynamicMesh components, updated only where they changed.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/render/gl/GlMesh.h"

namespace engine {
class DynamicMesh;
}

namespace engine::gl {

/// One vertex buffer per drawn DynamicMesh, keyed by the component's id. The first draw uploads
/// the whole mesh; later draws send again only the vertex range that changed since the version
/// drawn last (`DynamicMesh::ChangedSince`), or the whole mesh when that is unknown.
class GlDynamicMeshes {
public:
    /// The GPU mesh for `mesh`, brought up to date.
    const GlMesh& MeshFor(const DynamicMesh& mesh, int frame);
    /// Forgets meshes not drawn for more than `frames` frames.
    void Evict(int frame, int frames = 60);

    /// Vertices sent by the last MeshFor (for tests and frame statistics).
    std::size_t LastUploadedVertices() const { return _lastUploaded; }

private:
    struct Entry {
        GlMesh mesh;
        std::uint64_t version = 0;
        int lastFrame = -1;
    };

    std::unordered_map<ObjectId, Entry> _entries;
    std::vector<MeshVertex> _scratch;
    std::size_t _lastUploaded = 0;
};

}  // namespace engine::gl
