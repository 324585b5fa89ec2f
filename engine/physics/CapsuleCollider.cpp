// Wobble engine — a capsule-shaped collider.
#include "engine/physics/CapsuleCollider.h"

namespace engine {

// Each setter stores a changed value before calling MarkShapeChanged and returns early for an
// equal one, which spares a needless rebuild. Values are kept as given, even negative ones; the
// lower limits are applied when the shape is built.
void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis axis) {
    if (_direction == axis) return;
    _direction = axis;
    MarkShapeChanged();
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field<&CapsuleCollider::_radius>("_radius")
        .Field<&CapsuleCollider::_height>("_height")
        .Field<&CapsuleCollider::_direction>("_direction");
}

}  // namespace engine
