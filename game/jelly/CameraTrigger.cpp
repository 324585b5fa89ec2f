// Wobble — a trigger volume that turns another camera on while the player is inside.
#include "game/jelly/CameraTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

void CameraTrigger::OnTriggerEnter(engine::Collider& other) {
    Switch(other, true);
}

void CameraTrigger::OnTriggerExit(engine::Collider& other) {
    Switch(other, false);
}

void CameraTrigger::Switch(engine::Collider& other, bool active) {
    if (!other.Owner().CompareTag(PLAYER_TAG)) return;
    if (engine::Camera* camera = _targetCamera.Get()) camera->Owner().SetActive(active);
}

void CameraTrigger::Reflect(engine::TypeBuilder<CameraTrigger>& type) {
    type.Field<&CameraTrigger::_targetCamera>("_targetCamera");
}
