// Wobble engine — triangle meshes on the CPU: the primitives and the road ribbon.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class SplineCurve;

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Distance along the surface's length and across it, in world units, for surface patterns
    /// (primitives use their local x/z).
    float u = 0.0f;
    float v = 0.0f;
};

/// An indexed triangle list. Winding is not relied on: the GL back end draws both faces.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    /// The box around every vertex; zero at the origin for an empty mesh.
    Bounds ComputeBounds() const;
};

/// The primitive shapes in the sizes MeshRenderer documents (box 1 × 1 × 1, sphere of diameter
/// 1, capsule and cylinder 1 wide and 2 high along y, plane 10 × 10 facing +y, quad 1 × 1
/// facing -z). `Named` gives an empty mesh.
MeshData BuildPrimitiveMesh(MeshKind kind);

/// How a ribbon is laid along a curve.
struct RibbonSettings {
    float width = 4.0f;          ///< across the curve, centred on it
    float thickness = 0.2f;      ///< the slab hangs this far below the curve; 0 draws the top only
    float step = 0.5f;           ///< longest distance between cross sections along the curve
    float start = 0.0f;          ///< distance along the curve where the ribbon begins
    float end = -1.0f;           ///< distance where it ends; negative: the curve's end
    float lateralOffset = 0.0f;  ///< the centre of the ribbon, along the curve's right vector
};

/// A flat slab following the curve's position and frame (its right vector across, its up vector
/// as the top's normal), in the curve's space. Cross sections are at most `step` apart, so a
/// curve bends the ribbon smoothly; u runs along the curve in world units, v across it. A curve
/// shorter than a hundredth of a unit, or a width that is not positive, gives an empty mesh.
MeshData BuildRibbonMesh(const SplineCurve& curve, const RibbonSettings& settings);

/// How the window draws a road: a slab with raised kerbs along both edges, run on straight past
/// both ends of the curve so the view never sees the road begin in mid-air.
struct RoadSettings {
    float width = 8.0f;        ///< outer edge to outer edge
    float thickness = 0.2f;    ///< below the curve
    float step = 0.5f;         ///< longest distance between cross sections along the curve
    float kerbWidth = 0.35f;   ///< of each kerb, inside the width
    float kerbHeight = 0.12f;  ///< above the road's top (the curve)
    float leadIn = 30.0f;      ///< straight run before the curve's start, along its tangent
    float leadOut = 12.0f;     ///< and after its end
    /// Sections stay level across (up from the world's up, square to the tangent) instead of
    /// taking the curve's own frame: a strip laid on the road along a polyline of its own
    /// lies flat on it, however that polyline's frame turns at its corners.
    bool level = false;
};

/// The road's mesh in the curve's space. u runs along it in world units (negative on the lead
/// in), v across it from -width / 2 to width / 2, so a shader finds the kerbs at
/// |v| >= width / 2 - kerbWidth. Empty for a curve shorter than a hundredth of a unit or a width
/// that is not positive. `sectionCentres`, when given, receives the centre of each cross section
/// in order; the indices are the spans between neighbouring sections, the same count for each,
/// so a run of sections is a range of the indices (a renderer draws only the part in view).
MeshData BuildRoadMesh(const SplineCurve& curve, const RoadSettings& settings,
                       std::vector<glm::vec3>* sectionCentres = nullptr);

}  // namespace engine
