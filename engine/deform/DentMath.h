// Wobble engine — the arithmetic of a dented surface, free of the scene so any thread can run it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The undented mesh, fixed once made and shared read-only by every job of the surface.
struct SurfaceGeometry {
    std::vector<glm::vec3> basePositions;  ///< local space
    std::vector<glm::vec3> baseNormals;    ///< unit; a dent pushes a vertex against its normal
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;  ///< three per triangle
    /// Triangles around each vertex: those of vertex v are
    /// vertexTriangles[triangleStart[v] .. triangleStart[v + 1]).
    std::vector<std::uint32_t> triangleStart;
    std::vector<std::uint32_t> vertexTriangles;

    std::size_t VertexCount() const { return basePositions.size(); }
};

/// A flat grid of `cellsX` × `cellsZ` cells covering `size` in local x/z, centred on the origin
/// at local height `height`, facing +y; u and v in local units. At least one cell each way.
std::shared_ptr<SurfaceGeometry> MakeGridGeometry(glm::vec2 size, int cellsX, int cellsZ,
                                                  float height);
/// Fills the vertex-to-triangle table from the indices (indices out of range are skipped).
void BuildAdjacency(SurfaceGeometry& geometry);

/// One dent: how far and how wide.
struct DentShape {
    float radius = 0.6f;     ///< local units; the dent fades smoothly to nothing at this distance
    float depth = 0.01f;     ///< added at the centre by one dent
    float maxDepth = 0.25f;  ///< no vertex is ever pushed deeper than this
};

/// The working state of one surface: what its jobs change, in the order they are queued. Only
/// one job touches it at a time (the worker runs jobs one by one; the main thread runs one only
/// when none of this surface's is queued), and the main thread reads it only when no job of the
/// surface is queued or running.
struct SurfaceState {
    std::shared_ptr<const SurfaceGeometry> geometry;
    std::vector<float> displacement;  ///< per vertex, 0 .. maxDepth, against the base normal
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    /// Vertices whose position or normal changed since the hand-off was last taken, ascending
    /// once a job ends.
    std::vector<std::uint32_t> changed;
    std::vector<std::uint8_t> isChanged;  ///< per vertex, whether it is in `changed`
    std::vector<std::uint8_t> scratch;    ///< per vertex, reused by the normal pass
    std::vector<std::uint32_t> moved;     ///< vertices the current job displaced
    float deepest = 0.0f;                 ///< the largest displacement
    /// The hand-off to the main thread, packed by every job: the vertices in `changed` with their
    /// new positions and normals, side by side, so the main thread reads a few contiguous
    /// arrays rather than the whole state.
    std::vector<std::uint32_t> outIndices;
    std::vector<glm::vec3> outPositions;
    std::vector<glm::vec3> outNormals;
    /// Set by the main thread once it applied the hand-off: the next job starts a fresh one.
    bool taken = false;
    std::atomic<bool> cancelled{false};  ///< the surface is gone: jobs not yet run do nothing

    explicit SurfaceState(std::shared_ptr<const SurfaceGeometry> shape);
};

/// Pushes the vertices within `shape.radius` of `centre` (local; the distance is taken in each
/// vertex's tangent plane, so across the surface) against their normals by
/// `shape.depth` × (1 − (d / radius)²)², never past `shape.maxDepth`, and recomputes the
/// normals around them. Same input, same result to the bit, on any thread.
void ApplyDent(SurfaceState& state, const glm::vec3& centre, const DentShape& shape);
/// Lifts every displaced vertex back by `amount` (not below its base).
void ApplyRecovery(SurfaceState& state, float amount);

}  // namespace engine
