// Wobble engine — a box-shaped collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    /// Full edge lengths in local space, before the transform's scale.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    ColliderShape Shape() const override { return ColliderShape::Box; }
    static void Reflect(TypeBuilder<BoxCollider>& type);

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
