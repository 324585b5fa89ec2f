// Wobble engine — holds its object at one place along a spline.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/KeptSplineSample.h"
#include "engine/spline/Spline.h"

namespace engine {

/// Places its object at a fixed fraction of `_spline` with a motion offset (x along the frame's
/// right vector, y along its up), looking along the tangent. It re-applies the placement every
/// update, so an offset animated by a tween or a spline that moves is followed; setters place the
/// object at once.
class SplinePositioner : public Component {
public:
    Spline* GetSpline() const { return _spline.Get(); }
    void SetSpline(Ref<Spline> spline);

    /// 0..1 along the length; clamped when open, wrapped when closed.
    float Fraction() const { return _fraction; }
    void SetFraction(float fraction);

    const glm::vec2& MotionOffset() const { return _motionOffset; }
    void SetMotionOffset(const glm::vec2& offset);

    void ApplyToTransform();

    static void Reflect(TypeBuilder<SplinePositioner>& type);

protected:
    void OnStart() override { ApplyToTransform(); }
    void OnUpdate() override;

private:
    /// Nothing placing again could change: the same curve, fraction and offset, and the object
    /// (and its parent) where the last placement left them. A tweened offset is placed by its
    /// setter, so the update after it has nothing to do.
    bool StillPlaced(const Spline& spline) const;

    Ref<Spline> _spline;
    float _fraction = 0.0f;
    glm::vec2 _motionOffset{0.0f};

    /// An offset tweened across the road places the object every frame at one fraction.
    KeptSplineSample _sample;

    // The last placement.
    ObjectId _placedSpline;
    std::uint64_t _placedRevision = 0;
    float _placedFraction = 0.0f;
    glm::vec2 _placedOffset{0.0f};
    glm::vec3 _placedLocalPosition{0.0f};
    glm::quat _placedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 _placedParentMatrix{1.0f};
};

}  // namespace engine
