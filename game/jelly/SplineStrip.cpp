// Wobble — a growth or melt strip laid along the level spline.
#include "game/jelly/SplineStrip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"

namespace {

/// The name of the mesh the renderers draw from the Spline on the renderer's own object.
constexpr const char* RIBBON_MESH = "SplineRibbon";
constexpr float RIBBON_THICKNESS = 0.04f;

}  // namespace

// One pass over the road curve fills two lists: the middle points become the centre spline, the
// side points the collider's ribbon.
void SplineStrip::Build() {
    const engine::Spline* road = _spline.Get();
    engine::Spline* centre = Owner().GetComponent<engine::Spline>();
    // If both were the same spline, writing the points below would overwrite the curve being
    // sampled.
    if (!road || !centre || centre == road) return;
    // Sorting before clamping lets the ends be given in either order: 30 and 10 on a road 25 long
    // give a strip from 10 to 25.
    const float from = std::clamp(std::min(_from, _to), 0.0f, road->Length());
    const float to = std::clamp(std::max(_from, _to), 0.0f, road->Length());
    // Written as negated comparisons so that NaN is rejected too; a zero spacing would otherwise
    // divide by zero below.
    if (!(to - from > 0.01f) || !(_spacing > 0.0f)) {
        engine::Log::Warning("SplineStrip: " + Owner().Name() + " has no length on its spline");
        return;
    }
    // Rounding up keeps the real step at or below `_spacing`: 10 units at a spacing of 3 become 4
    // segments of 2.5.
    const int segments = std::max(1, static_cast<int>(std::ceil((to - from) / _spacing)));
    const engine::Transform& self = GetTransform();
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    vertices.reserve(2 * (static_cast<std::size_t>(segments) + 1));
    triangles.reserve(6 * static_cast<std::size_t>(segments));
    const float half = 0.5f * _width;
    for (int i = 0; i <= segments; ++i) {
        // Computed from the index instead of adding steps up, so rounding errors do not accumulate
        // towards the far end.
        const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const engine::SplineSample s = road->Curve().SampleAtDistance(d);
        const glm::vec3 middle = engine::Spline::OffsetPosition(s, {_offset, _lift});
        points.push_back(self.InverseTransformPoint(middle));
        vertices.push_back(self.InverseTransformPoint(middle - s.right * half));
        vertices.push_back(self.InverseTransformPoint(middle + s.right * half));
        // The first sample has no predecessor to join; n segments need n + 1 samples.
        if (i == 0) continue;
        // Left and right of the previous sample (a, b) and of this one (c, d); both triangles
        // face up when the strip runs forwards.
        const int a = 2 * (i - 1), b = a + 1, c = a + 2, e = a + 3;
        // For i = 1 this adds 0, 2, 1 and 1, 2, 3, two triangles sharing the edge between vertices
        // 1 and 2.
        triangles.insert(triangles.end(), {a, c, b, b, c, e});
    }
    // Linear keeps the centre line straight between samples, as the collider's flat pieces are.
    centre->SetSplineType(engine::SplineType::Linear);
    centre->SetPoints(std::move(points));
    if (auto* collider = Owner().GetComponent<engine::MeshCollider>())
        collider->SetMesh(std::move(vertices), std::move(triangles));
    if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>())
        renderer->SetNamedMesh(
            RIBBON_MESH, engine::Bounds{{0.0f, 0.0f, 0.0f}, {_width, RIBBON_THICKNESS, 1.0f}});
}

void SplineStrip::Reflect(engine::TypeBuilder<SplineStrip>& type) {
    type.Field<&SplineStrip::_spline>("_spline")
        .Field<&SplineStrip::_from>("_from")
        .Field<&SplineStrip::_to>("_to")
        .Field<&SplineStrip::_offset>("_offset")
        .Field<&SplineStrip::_width>("_width")
        .Field<&SplineStrip::_lift>("_lift")
        .Field<&SplineStrip::_spacing>("_spacing");
}
