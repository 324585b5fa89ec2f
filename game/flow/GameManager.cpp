// Wobble — the scene-wide access point for the main camera and the jelly body hand-over.
#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/LevelManager.h"
#include "game/jelly/ColDetect.h"
#include "game/ui/UiManager.h"

// Registers one manager for the whole run and answers scene-wide questions through it: who
// receives the jelly body, which camera is live, and where the HUD's counter lies in the world. A
// later manager destroys its own object and returns before touching `instance`. The UI manager and
// the camera are each taken from the data's reference first, with a lookup as fallback.
void GameManager::OnCreate() {
    if (instance) {
        GetEngine().Destroy(Owner());
        return;
    }
    instance = this;
    GetEngine().DontDestroyOnLoad(Owner());
}

void GameManager::AssignColDetect(ColDetect* cd) {
    // The field has the same name as its class, so the type must be written fully qualified here.
    tz::vesk::game::UiManager* ui = UiManager.Get();
    if (!ui) ui = tz::vesk::game::UiManager::Instance();
    if (ui) ui->_coldetect = cd;
}

engine::Camera* GameManager::MainCamera() {
    engine::Camera* camera = mainCamera.Get();
    // A camera being destroyed can still resolve through the reference, so it is replaced at once.
    // A null result is stored too, and the next call looks again.
    if (!camera || camera->IsDestroying()) {
        camera = engine::Camera::Main(GetEngine());
        mainCamera = camera;
    }
    return camera;
}

std::optional<glm::vec3> GameManager::DiamondCounterWorldPoint(const glm::vec3& from) {
    // The scene and the HUD meet here, as they do for the jelly hand-over: the jelly's pieces
    // and the UI know this access point, not each other.
    tz::vesk::game::UiManager* ui = UiManager.Get();
    if (!ui) ui = tz::vesk::game::UiManager::Instance();
    const engine::RectTransform* anchor = ui ? ui->DiamondCounterAnchor() : nullptr;
    const engine::Canvas* canvas = anchor ? anchor->RootCanvas() : nullptr;
    if (!canvas || !canvas->IsScreenSpaceUsable()) return std::nullopt;
    engine::Camera* camera = MainCamera();
    if (!camera) return std::nullopt;
    const engine::UiSystem* system = engine::UiSystem::Find(GetEngine());
    // Both projections below must use this same size, or the point drifts off the counter.
    const glm::vec2 screen = system ? system->ScreenSize() : engine::UiSystem::DEFAULT_SCREEN;
    const float distance = camera->WorldToScreenPoint(from, screen).z;
    // Written as a negation so that a NaN distance is rejected as well. With a near plane of 0.3,
    // distances of 0.3 and -2 both give no point.
    if (!(distance > camera->NearClipPlane())) return std::nullopt;
    const glm::vec2 counter = canvas->CanvasToScreen(anchor->CanvasRect().Center());
    return camera->ScreenToWorldPoint({counter, distance}, screen);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Field<&GameManager::levelManager>("levelManager")
        .Field<&GameManager::UiManager>("UiManager")
        .Field<&GameManager::mainCamera>("mainCamera");
}
