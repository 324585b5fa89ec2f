// Wobble engine — a box-shaped collider.
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (_size == size) return;
    _size = size;
    MarkShapeChanged();
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field<&BoxCollider::_size>("_size");
}

}  // namespace engine
