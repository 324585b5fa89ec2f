// Wobble — the scene-wide access point for the main camera and the jelly body hand-over.
#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/flow/LevelManager.h"
#include "game/jelly/ColDetect.h"
#include "game/ui/UiManager.h"

void GameManager::OnCreate() {
    if (instance) {
        GetEngine().Destroy(Owner());
        return;
    }
    instance = this;
    GetEngine().DontDestroyOnLoad(Owner());
}

void GameManager::AssignColDetect(ColDetect* cd) {
    tz::vesk::game::UiManager* ui = UiManager.Get();
    if (!ui) ui = tz::vesk::game::UiManager::Instance();
    if (ui) ui->_coldetect = cd;
}

engine::Camera* GameManager::MainCamera() {
    engine::Camera* camera = mainCamera.Get();
    if (!camera || camera->IsDestroying()) {
        camera = engine::Camera::Main(GetEngine());
        mainCamera = camera;
    }
    return camera;
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Field<&GameManager::levelManager>("levelManager")
        .Field<&GameManager::UiManager>("UiManager")
        .Field<&GameManager::mainCamera>("mainCamera");
}
