// Wobble — a trigger volume that turns another camera on while the player is inside.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"

/// Needs a trigger collider on its object. A collider tagged "Player" entering activates the
/// target camera's object; one leaving deactivates it. Other colliders change nothing.
class CameraTrigger : public engine::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<CameraTrigger>& type);

private:
    void Switch(engine::Collider& other, bool active);

    engine::Ref<engine::Camera> _targetCamera;
};
