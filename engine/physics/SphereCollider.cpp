// Wobble engine — a sphere-shaped collider.
#include "engine/physics/SphereCollider.h"

namespace engine {

// Stores a sphere's radius, reporting a shape change only when the value really differs, and
// reflects it on top of Collider's data.
void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    MarkShapeChanged();
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field<&SphereCollider::_radius>("_radius");
}

}  // namespace engine
