// Wobble engine — puts its object once at a distance along a spline and a sideways offset.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/Spline.h"

namespace engine {

/// Places its object before the first frame at `_distance` world units along `_spline`,
/// `_offset` away from it (x along the frame's right vector, y along its up), looking along the
/// tangent; then leaves it alone, so the object's own motion (tweens, movers, physics) owns it
/// from there. Level data places track objects this way, so moving the track moves them with it.
/// A distance past either end is clamped to the end. Without a spline nothing moves.
class SplinePlacement : public Component {
public:
    Spline* GetSpline() const { return _spline.Get(); }
    void SetSpline(Ref<Spline> spline) { _spline = spline; }
    float Distance() const { return _distance; }
    void SetDistance(float distance) { _distance = distance; }
    const glm::vec2& Offset() const { return _offset; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }
    /// Places the object now.
    void Apply();

    static void Reflect(TypeBuilder<SplinePlacement>& type);

protected:
    void OnStart() override { Apply(); }

private:
    Ref<Spline> _spline;
    float _distance = 0.0f;   ///< world units from the spline's start
    glm::vec2 _offset{0.0f};  ///< x sideways (right), y up
};

}  // namespace engine
