// Wobble engine — the arithmetic of a dented surface, free of the scene so any thread can run it.
#include "engine/deform/DentMath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

// Builds flat grid meshes and pushes their vertices in and out along the undented normals. The
// geometry is the fixed rest shape with its vertex-to-triangle table; the state holds the current
// displacement, positions and normals over it. A dent or a recovery first drops changes already
// taken, then moves vertices, refreshes the normals around them and packs the changed vertices
// into output arrays. Nothing here locks, so a state must be worked on by one thread at a time.
std::shared_ptr<SurfaceGeometry> MakeGridGeometry(glm::vec2 size, int cellsX, int cellsZ,
                                                  float height) {
    auto geometry = std::make_shared<SurfaceGeometry>();
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    const int columns = cellsX + 1;
    const int rows = cellsZ + 1;
    const auto count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    geometry->basePositions.reserve(count);
    geometry->baseNormals.assign(count, glm::vec3(0.0f, 1.0f, 0.0f));
    geometry->uvs.reserve(count);
    for (int z = 0; z < rows; ++z) {
        const float fz =
            -0.5f * size.y + size.y * static_cast<float>(z) / static_cast<float>(cellsZ);
        for (int x = 0; x < columns; ++x) {
            const float fx =
                -0.5f * size.x + size.x * static_cast<float>(x) / static_cast<float>(cellsX);
            geometry->basePositions.emplace_back(fx, height, fz);
            // Texture coordinates are in surface units and start at 0; the first follows z and the
            // second x.
            geometry->uvs.emplace_back(fz + 0.5f * size.y, fx + 0.5f * size.x);
        }
    }
    geometry->indices.reserve(static_cast<std::size_t>(cellsX) * cellsZ * 6);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // With 2 cells across there are 3 columns, so the cell at x = 1, z = 1 has corners 4,
            // 5, 7 and 8.
            const auto a = static_cast<std::uint32_t>(z * columns + x);
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(columns);
            const auto d = c + 1;
            // Wound so that the face normal is +y.
            geometry->indices.insert(geometry->indices.end(), {a, c, b, b, c, d});
        }
    BuildAdjacency(*geometry);
    return geometry;
}

// Lists each vertex's triangles in one flat array: those of v lie from triangleStart[v] up to
// triangleStart[v + 1]. For a single cell with triangles {0, 2, 1} and {1, 2, 3} the starts are 0,
// 1, 3, 5, 6 and the list is 0, 0, 1, 0, 1, 1.
void BuildAdjacency(SurfaceGeometry& geometry) {
    const std::size_t vertices = geometry.VertexCount();
    const std::size_t triangles = geometry.indices.size() / 3;
    geometry.triangleStart.assign(vertices + 1, 0);
    // Both passes must skip the same triangles, or the fill would not match the counted room.
    auto valid = [&](std::size_t t) {
        for (int k = 0; k < 3; ++k)
            if (geometry.indices[3 * t + k] >= vertices) return false;
        return true;
    };
    // Counts go one slot up, so the running sum below turns them into start offsets.
    for (std::size_t t = 0; t < triangles; ++t)
        if (valid(t))
            for (int k = 0; k < 3; ++k) ++geometry.triangleStart[geometry.indices[3 * t + k] + 1];
    for (std::size_t v = 0; v < vertices; ++v)
        geometry.triangleStart[v + 1] += geometry.triangleStart[v];
    geometry.vertexTriangles.assign(geometry.triangleStart.back(), 0);
    // A write cursor per vertex. Triangles are visited in ascending order, so each vertex's list
    // ascends as well.
    std::vector<std::uint32_t> fill(geometry.triangleStart.begin(),
                                    geometry.triangleStart.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t)
        if (valid(t))
            for (int k = 0; k < 3; ++k)
                geometry.vertexTriangles[fill[geometry.indices[3 * t + k]]++] =
                    static_cast<std::uint32_t>(t);
}

SurfaceState::SurfaceState(std::shared_ptr<const SurfaceGeometry> shape)
    : geometry(std::move(shape)) {
    // Reads the member, because `shape` has been moved from.
    const std::size_t count = geometry->VertexCount();
    displacement.assign(count, 0.0f);
    positions = geometry->basePositions;
    normals = geometry->baseNormals;
    isChanged.assign(count, 0);
    scratch.assign(count, 0);
}

namespace {

/// Forgets the changes the main thread has taken.
void BeginJob(SurfaceState& state) {
    // Changes not yet taken stay listed, so the next packed result covers them together with the
    // new ones.
    if (!state.taken) return;
    for (const std::uint32_t v : state.changed) state.isChanged[v] = 0;
    state.changed.clear();
    state.taken = false;
}

void Pack(SurfaceState& state) {
    // Entry i of the three arrays describes the same vertex. Values come from the current state,
    // so a vertex changed by two jobs is packed once, with its latest position.
    state.outIndices.assign(state.changed.begin(), state.changed.end());
    state.outPositions.clear();
    state.outNormals.clear();
    for (const std::uint32_t v : state.changed) {
        state.outPositions.push_back(state.positions[v]);
        state.outNormals.push_back(state.normals[v]);
    }
}

void MarkChanged(SurfaceState& state, std::uint32_t v) {
    if (state.isChanged[v]) return;
    state.isChanged[v] = 1;
    state.changed.push_back(v);
}

/// Recomputes the normals of every vertex that shares a triangle with a moved one: the sum of
/// the faces' area-weighted normals, in triangle order, so the result never depends on who ran it.
void RefreshNormals(SurfaceState& state) {
    const SurfaceGeometry& g = *state.geometry;
    std::vector<std::uint32_t> touched;
    for (std::uint32_t v : state.moved)
        for (std::uint32_t i = g.triangleStart[v]; i < g.triangleStart[v + 1]; ++i) {
            const std::uint32_t t = g.vertexTriangles[i];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t w = g.indices[3 * t + k];
                // The flag lists a vertex once however many moved triangles share it; the loop
                // below clears it again, leaving `scratch` all zero for the next run.
                if (!state.scratch[w]) {
                    state.scratch[w] = 1;
                    touched.push_back(w);
                }
            }
        }
    std::sort(touched.begin(), touched.end());
    for (std::uint32_t w : touched) {
        state.scratch[w] = 0;
        glm::vec3 sum(0.0f);
        for (std::uint32_t i = g.triangleStart[w]; i < g.triangleStart[w + 1]; ++i) {
            const std::uint32_t t = g.vertexTriangles[i];
            const glm::vec3& a = state.positions[g.indices[3 * t]];
            const glm::vec3& b = state.positions[g.indices[3 * t + 1]];
            const glm::vec3& c = state.positions[g.indices[3 * t + 2]];
            // The cross product is twice the triangle's area long, so larger faces weigh more.
            sum += glm::cross(b - a, c - a);
        }
        const float length = glm::length(sum);
        // Faces that have collapsed or cancel out give no direction to normalise, so the undented
        // normal stands in.
        const glm::vec3 normal = length > 1e-12f ? sum / length : g.baseNormals[w];
        if (normal != state.normals[w]) {
            state.normals[w] = normal;
            MarkChanged(state, w);
        }
    }
    std::sort(state.changed.begin(), state.changed.end());
}

}  // namespace

void ApplyDent(SurfaceState& state, const glm::vec3& centre, const DentShape& shape) {
    // Written as negated comparisons so that NaN is refused too. The return comes before BeginJob,
    // so the packed arrays stay as they were.
    if (!(shape.radius > 0.0f) || !(shape.depth > 0.0f) || !(shape.maxDepth > 0.0f)) return;
    BeginJob(state);
    const SurfaceGeometry& g = *state.geometry;
    const float radiusSquared = shape.radius * shape.radius;
    const float inverse = 1.0f / radiusSquared;
    state.moved.clear();
    const std::size_t count = g.VertexCount();
    for (std::size_t v = 0; v < count; ++v) {
        // Measured across the surface, not through it: the hit lies on the dented surface,
        // up to the bound below the undented one, and must not narrow the dent.
        const glm::vec3 offset = g.basePositions[v] - centre;
        // Removing the part along the normal relies on the base normals having unit length.
        const glm::vec3 across = offset - glm::dot(offset, g.baseNormals[v]) * g.baseNormals[v];
        const float distanceSquared = glm::dot(across, across);
        if (distanceSquared >= radiusSquared) continue;
        const float t = 1.0f - distanceSquared * inverse;
        // Full depth at the centre, fading smoothly to zero at the radius. With radius 2, depth
        // 0.4 and a vertex 1 away, t is 0.75 and the dent adds 0.225, capped at maxDepth.
        const float wanted = std::min(state.displacement[v] + shape.depth * t * t, shape.maxDepth);
        // A vertex already at or below the bound is left alone, so a smaller maxDepth never lifts
        // an earlier, deeper dent.
        if (!(wanted > state.displacement[v])) continue;
        state.displacement[v] = wanted;
        // Computed from the rest position, not the last one, so rounding errors do not build up
        // over many dents.
        state.positions[v] = g.basePositions[v] - g.baseNormals[v] * wanted;
        state.deepest = std::max(state.deepest, wanted);
        state.moved.push_back(static_cast<std::uint32_t>(v));
        MarkChanged(state, static_cast<std::uint32_t>(v));
    }
    if (!state.moved.empty()) RefreshNormals(state);
    Pack(state);
}

// Raises each dented vertex by the same distance, so shallow parts are flat again first: an amount
// of 0.3 takes 0.5 to about 0.2, and 0.2 to 0.
void ApplyRecovery(SurfaceState& state, float amount) {
    BeginJob(state);
    // A flat surface skips the vertex loop, but still packs, so taken changes leave the output
    // arrays.
    if (!(amount > 0.0f) || state.deepest <= 0.0f) {
        Pack(state);
        return;
    }
    const SurfaceGeometry& g = *state.geometry;
    state.moved.clear();
    float deepest = 0.0f;
    const std::size_t count = g.VertexCount();
    for (std::size_t v = 0; v < count; ++v) {
        const float before = state.displacement[v];
        if (before <= 0.0f) continue;
        const float after = std::max(before - amount, 0.0f);
        state.displacement[v] = after;
        state.positions[v] =
            after > 0.0f ? g.basePositions[v] - g.baseNormals[v] * after : g.basePositions[v];
        deepest = std::max(deepest, after);
        state.moved.push_back(static_cast<std::uint32_t>(v));
        MarkChanged(state, static_cast<std::uint32_t>(v));
    }
    // Measured afresh because the maximum shrinks here; once it reaches 0, later calls return
    // early until the next dent.
    state.deepest = deepest;
    if (!state.moved.empty()) RefreshNormals(state);
    Pack(state);
}

}  // namespace engine
