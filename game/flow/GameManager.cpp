// Wobble — the scene-wide access point for the main camera and the jelly body hand-over.
#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelManager.h"

void GameManager::OnCreate() {
    if (instance) {
        GetEngine().Destroy(Owner());
        return;
    }
    instance = this;
    GetEngine().DontDestroyOnLoad(Owner());
}

void GameManager::AssignColDetect(ColDetect* /*cd*/) {
    // The UI manager's jelly-body field is filled here once the UI manager exists.
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Field<&GameManager::levelManager>("levelManager")
        .Field<&GameManager::UiManager>("UiManager")
        .Field<&GameManager::mainCamera>("mainCamera");
}
