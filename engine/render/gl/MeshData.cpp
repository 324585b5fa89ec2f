// Wobble engine — triangle meshes on the CPU: the primitives and the road ribbon.
#include "engine/render/gl/MeshData.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/spline/SplineCurve.h"

namespace engine {

namespace {

// Builds triangle meshes in memory, either as fixed shapes or by sweeping a cross section along a
// spline. The helpers append to the mesh they are given: they note the vertex count, push
// vertices, then add indices counted from it, so several pieces can share one mesh. Round shapes
// start as a profile that is turned around y in 24 slices, the same number the flat discs use, so
// rims meet. The spline builders emit a fixed number of vertices per section in a fixed order and
// join neighbouring sections afterwards. Lengths or widths too small to draw give an empty mesh.
constexpr int RADIAL_SEGMENTS = 24;

// The index the next pushed vertex will get, so callers must read it before they push anything.
std::uint32_t Index(const MeshData& mesh) {
    return static_cast<std::uint32_t>(mesh.vertices.size());
}

// Splits the quad along its a-c diagonal, so the four indices must go round the outline. Passing
// them row by row would give a folded, overlapping shape.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

/// One face of a box: `normal` out, `u`/`w` spanning it, each half the face's size.
void AddBoxFace(MeshData& mesh, glm::vec3 normal, glm::vec3 u, glm::vec3 w) {
    const std::uint32_t first = Index(mesh);
    // The normal has unit length, so half of it reaches the face of a box one unit wide. For +x
    // the centre is (0.5, 0, 0), and the half-length `u` and `w` lead to corners at y and z of
    // ±0.5.
    const glm::vec3 centre = normal * 0.5f;
    const glm::vec3 corners[4] = {centre - u - w, centre + u - w, centre + u + w, centre - u + w};
    for (const glm::vec3& corner : corners)
        mesh.vertices.push_back({corner, normal, corner.x + corner.z, corner.y});
    AddQuad(mesh, first, first + 1, first + 2, first + 3);
}

// One row of a lathe's outline. The normal is given here because the same outline can be shaded
// round or straight, which the positions alone do not tell.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  ///< (radial, y)
};

/// A surface of revolution around y through the profile points, bottom to top.
void AddLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    const std::uint32_t first = Index(mesh);
    // Each ring has 25 vertices for 24 slices: the last lies on the first but carries u at the
    // full turn. Sharing one vertex would squeeze the whole pattern backwards into the final
    // slice.
    const auto ring = static_cast<std::uint32_t>(RADIAL_SEGMENTS + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= RADIAL_SEGMENTS; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / RADIAL_SEGMENTS;
            const float c = std::cos(angle);
            const float sn = std::sin(angle);
            const glm::vec3 position{p.radius * c, p.y, p.radius * sn};
            const glm::vec3 normal =
                glm::normalize(glm::vec3{p.normal.x * c, p.normal.y, p.normal.x * sn});
            // Half the angle is the arc length at radius 0.5, the widest radius of the shapes
            // built here, so u runs from 0 to about 3.14 around them.
            mesh.vertices.push_back({position, normal, angle * 0.5f, p.y});
        }
    }
    // Written as `row + 1 < size` because the size is unsigned: `size - 1` would wrap to a huge
    // count for an empty profile. A profile of two points gives one band of 24 quads.
    for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(RADIAL_SEGMENTS); ++s) {
            const std::uint32_t a = first + row * ring + s;
            const std::uint32_t b = a + ring;
            AddQuad(mesh, a, a + 1, b + 1, b);
        }
    }
}

// A fan around a centre vertex. It has its own rim vertices, since a cylinder's wall needs
// sideways normals at the same positions and sharing them would smooth away the hard edge.
void AddDisc(MeshData& mesh, float y, float radius, float normalY) {
    const std::uint32_t centre = Index(mesh);
    mesh.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, normalY, 0.0f}, 0.0f, 0.0f});
    for (int s = 0; s <= RADIAL_SEGMENTS; ++s) {
        const float angle = glm::two_pi<float>() * static_cast<float>(s) / RADIAL_SEGMENTS;
        const glm::vec3 p{radius * std::cos(angle), y, radius * std::sin(angle)};
        mesh.vertices.push_back({p, {0.0f, normalY, 0.0f}, p.x, p.z});
    }
    // The rim starts at `centre + 1`. The last slice, s = 23, uses `centre + 24` and `centre +
    // 25`, the repeated first rim point, so the fan closes without a modulo.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(RADIAL_SEGMENTS); ++s)
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

/// Quarter-circle rows of a hemisphere of `radius` centred at `centreY`, from its pole
/// (`direction` -1: bottom pole upwards, +1: equator upwards to the top pole).
void AppendHemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, bool top) {
    constexpr int ROWS = 8;
    for (int i = 0; i <= ROWS; ++i) {
        const float t = static_cast<float>(i) / ROWS;
        // Bottom: from -90° (pole) to 0° (equator); top: from 0° to +90°.
        const float angle = (top ? t : t - 1.0f) * glm::half_pi<float>();
        const float r = radius * std::cos(angle);
        const float y = centreY + radius * std::sin(angle);
        // The cosine of a rounded 90° can come out just below zero, which would put the pole's
        // ring on the far side of the axis, hence the clamp. Halfway up a bottom half of radius
        // 0.5 the angle is -45°, giving a radius of 0.354 at 0.354 below the centre.
        profile.push_back({std::max(r, 0.0f), y, {std::cos(angle), std::sin(angle)}});
    }
}

}  // namespace

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    glm::vec3 lo = vertices.front().position;
    glm::vec3 hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Centre and full size, not half extents: corners at -1 and 3 give a centre of 1 and a size of
    // 4.
    return {(lo + hi) * 0.5f, hi - lo};
}

MeshData BuildPrimitiveMesh(MeshKind kind) {
    MeshData mesh;
    switch (kind) {
        case MeshKind::Box:
            AddBoxFace(mesh, {1, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0});
            AddBoxFace(mesh, {-1, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0});
            AddBoxFace(mesh, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
            AddBoxFace(mesh, {0, -1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
            AddBoxFace(mesh, {0, 0, 1}, {0.5f, 0, 0}, {0, 0.5f, 0});
            AddBoxFace(mesh, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
            break;
        case MeshKind::Sphere: {
            std::vector<ProfilePoint> profile;
            AppendHemisphere(profile, 0.5f, 0.0f, false);
            profile.pop_back();  // the equator row is the first row of the top half
            AppendHemisphere(profile, 0.5f, 0.0f, true);
            AddLathe(mesh, profile);
            break;
        }
        case MeshKind::Capsule: {
            std::vector<ProfilePoint> profile;
            // Both equator rows are kept here, unlike in the sphere. They lie at y = -0.5 and y =
            // 0.5, and the band AddLathe puts between them is the capsule's straight wall.
            AppendHemisphere(profile, 0.5f, -0.5f, false);
            AppendHemisphere(profile, 0.5f, 0.5f, true);
            AddLathe(mesh, profile);
            break;
        }
        case MeshKind::Cylinder:
            AddLathe(mesh, {{0.5f, -1.0f, {1.0f, 0.0f}}, {0.5f, 1.0f, {1.0f, 0.0f}}});
            AddDisc(mesh, 1.0f, 0.5f, 1.0f);
            AddDisc(mesh, -1.0f, 0.5f, -1.0f);
            break;
        case MeshKind::Plane: {
            const std::uint32_t first = Index(mesh);
            for (const glm::vec2 c :
                 {glm::vec2{-5, -5}, glm::vec2{5, -5}, glm::vec2{5, 5}, glm::vec2{-5, 5}})
                mesh.vertices.push_back({{c.x, 0.0f, c.y}, {0, 1, 0}, c.y, c.x});
            AddQuad(mesh, first, first + 1, first + 2, first + 3);
            break;
        }
        case MeshKind::Quad: {
            const std::uint32_t first = Index(mesh);
            for (const glm::vec2 c : {glm::vec2{-0.5f, -0.5f}, glm::vec2{0.5f, -0.5f},
                                      glm::vec2{0.5f, 0.5f}, glm::vec2{-0.5f, 0.5f}})
                mesh.vertices.push_back({{c.x, c.y, 0.0f}, {0, 0, -1}, c.x + 0.5f, c.y + 0.5f});
            AddQuad(mesh, first, first + 1, first + 2, first + 3);
            break;
        }
        case MeshKind::Named:
            break;
    }
    return mesh;
}

MeshData BuildRibbonMesh(const SplineCurve& curve, const RibbonSettings& settings) {
    MeshData mesh;
    const float length = curve.Length();
    // Clamping the start first guarantees `start <= length`, which the next clamp needs as its
    // bounds must be in order. An end before the start is raised to it, so 6 to 4 becomes an empty
    // span and returns an empty mesh.
    const float start = std::clamp(settings.start, 0.0f, length);
    const float end = settings.end < 0.0f ? length : std::clamp(settings.end, start, length);
    // The negated comparison also turns away a NaN width, which `width <= 0` would let through.
    if (end - start < 0.01f || !(settings.width > 0.0f)) return mesh;

    const float step = std::max(settings.step, 0.01f);
    // Rounding up keeps sections no further apart than the step: a span of 10 with a step of 3
    // gives 4 spans of 2.5. The floor on the step avoids a division by zero.
    const int sections = std::max(1, static_cast<int>(std::ceil((end - start) / step)));
    const float half = settings.width * 0.5f;
    const bool slab = settings.thickness > 0.0f;
    // Per cross section: top left, top right, and for a slab bottom left, bottom right plus the
    // two side vertices (which need their own normals).
    const std::uint32_t perSection = slab ? 8u : 2u;
    mesh.vertices.reserve(static_cast<std::size_t>(sections + 1) * perSection);

    for (int i = 0; i <= sections; ++i) {
        const float distance = start + (end - start) * static_cast<float>(i) / sections;
        const SplineSample s = curve.SampleAtDistance(distance);
        // The offset moves the ribbon sideways only. The u coordinate stays the distance along the
        // curve itself, so patterns on ribbons with different offsets line up.
        const glm::vec3 centre = s.position + s.right * settings.lateralOffset;
        const glm::vec3 left = centre - s.right * half;
        const glm::vec3 right = centre + s.right * half;
        mesh.vertices.push_back({left, s.up, distance, -half});
        mesh.vertices.push_back({right, s.up, distance, half});
        if (slab) {
            const glm::vec3 down = -s.up * settings.thickness;
            mesh.vertices.push_back({left + down, -s.up, distance, -half});
            mesh.vertices.push_back({right + down, -s.up, distance, half});
            mesh.vertices.push_back({left, -s.right, distance, 0.0f});
            mesh.vertices.push_back({left + down, -s.right, distance, -settings.thickness});
            mesh.vertices.push_back({right, s.right, distance, 0.0f});
            mesh.vertices.push_back({right + down, s.right, distance, -settings.thickness});
        }
    }
    for (int i = 0; i < sections; ++i) {
        // The offsets below depend on the order of the pushes above: 0-1 top, 2-3 bottom, 4-5 left
        // side, 6-7 right side. Change both together.
        const std::uint32_t a = static_cast<std::uint32_t>(i) * perSection;
        const std::uint32_t b = a + perSection;
        AddQuad(mesh, a, a + 1, b + 1, b);  // top
        if (slab) {
            AddQuad(mesh, a + 2, b + 2, b + 3, a + 3);  // bottom
            AddQuad(mesh, a + 4, b + 4, b + 5, a + 5);  // left side
            AddQuad(mesh, a + 6, a + 7, b + 7, b + 6);  // right side
        }
    }
    return mesh;
}

MeshData BuildRoadMesh(const SplineCurve& curve, const RoadSettings& settings,
                       std::vector<glm::vec3>* sectionCentres) {
    MeshData mesh;
    // Cleared before the early return, so a caller reusing its vector is not left with centres of
    // an earlier road.
    if (sectionCentres != nullptr) sectionCentres->clear();
    const float length = curve.Length();
    if (length < 0.01f || !(settings.width > 0.0f)) return mesh;
    const float half = settings.width * 0.5f;
    // Each kerb may take at most half of its side, so the roadway between them never vanishes: a
    // width of 1 limits a kerb to 0.25 and leaves 0.5 in the middle.
    const float kerb = std::clamp(settings.kerbWidth, 0.0f, half * 0.5f);
    const float rise = kerb > 0.0f ? std::max(settings.kerbHeight, 0.0f) : 0.0f;
    const float depth = std::max(settings.thickness, 0.0f);
    const float inner = half - kerb;

    // The cross section as flat faces, each with its own normal (x across, y up), left to
    // right over the top and back along the bottom.
    struct Face {
        glm::vec2 a, b, normal;
    };
    std::vector<Face> faces;
    faces.push_back({{-inner, 0.0f}, {inner, 0.0f}, {0.0f, 1.0f}});
    if (rise > 0.0f) {
        faces.push_back({{-half, rise}, {-inner, rise}, {0.0f, 1.0f}});
        faces.push_back({{-inner, rise}, {-inner, 0.0f}, {1.0f, 0.0f}});
        faces.push_back({{inner, 0.0f}, {inner, rise}, {-1.0f, 0.0f}});
        faces.push_back({{inner, rise}, {half, rise}, {0.0f, 1.0f}});
    }
    // The outer walls run from the kerb's top to the underside, so a raised kerb needs them even
    // when the slab has no thickness.
    if (depth > 0.0f || rise > 0.0f) {
        faces.push_back({{half, rise}, {half, -depth}, {1.0f, 0.0f}});
        faces.push_back({{-half, -depth}, {-half, rise}, {-1.0f, 0.0f}});
    }
    if (depth > 0.0f) faces.push_back({{half, -depth}, {-half, -depth}, {0.0f, -1.0f}});

    const float step = std::max(settings.step, 0.01f);
    const float leadIn = std::max(settings.leadIn, 0.0f);
    const float leadOut = std::max(settings.leadOut, 0.0f);
    // Distances along the road: the straight runs take one section each, the curve many.
    std::vector<float> distances;
    if (leadIn > 0.0f) distances.push_back(-leadIn);
    const int sections = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int i = 0; i <= sections; ++i)
        distances.push_back(length * static_cast<float>(i) / static_cast<float>(sections));
    if (leadOut > 0.0f) distances.push_back(length + leadOut);

    // Faces do not share corners, which keeps their edges sharp. With kerbs and thickness there
    // are 8 faces, so 16 vertices per section.
    const auto perSection = static_cast<std::uint32_t>(faces.size() * 2);
    mesh.vertices.reserve(distances.size() * perSection);
    const SplineSample first = curve.SampleAtDistance(0.0f);
    const SplineSample last = curve.SampleAtDistance(length);
    for (const float distance : distances) {
        SplineSample s;
        if (distance < 0.0f) {
            s = first;
            // The distance is negative here, so adding the tangent times it steps backwards from
            // the start. The frame stays that of the end sample, which keeps the run straight.
            s.position += first.tangent * distance;
        } else if (distance > length) {
            s = last;
            s.position += last.tangent * (distance - length);
        } else {
            s = curve.SampleAtDistance(distance);
        }
        if (settings.level) {
            const glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
            // Removes from world up the part along the tangent. For a tangent of (0, 0.6, 0.8)
            // this leaves (0, 0.64, -0.48), which normalises to an up of (0, 0.8, -0.6) and a
            // right of (1, 0, 0).
            const glm::vec3 square = worldUp - glm::dot(worldUp, s.tangent) * s.tangent;
            // On a nearly vertical stretch almost nothing is left to normalise, so the curve's own
            // frame is kept.
            if (glm::length(square) > 1e-3f) {
                s.up = glm::normalize(square);
                s.right = glm::cross(s.up, s.tangent);
            }
        }
        if (sectionCentres != nullptr) sectionCentres->push_back(s.position);
        for (const Face& face : faces) {
            const glm::vec3 normal = glm::normalize(s.right * face.normal.x + s.up * face.normal.y);
            for (const glm::vec2 corner : {face.a, face.b})
                mesh.vertices.push_back({s.position + s.right * corner.x + s.up * corner.y, normal,
                                         distance, corner.x});
        }
    }
    // Spans stay in the outer loop so that each one's indices are contiguous. Span i joins centres
    // i and i + 1 and starts at index `i * faces.size() * 6`, which is 48 per span with 8 faces.
    for (std::size_t i = 0; i + 1 < distances.size(); ++i) {
        const auto a = static_cast<std::uint32_t>(i) * perSection;
        const std::uint32_t b = a + perSection;
        for (std::uint32_t f = 0; f < faces.size(); ++f)
            AddQuad(mesh, a + 2 * f, a + 2 * f + 1, b + 2 * f + 1, b + 2 * f);
    }
    return mesh;
}

}  // namespace engine
