// Wobble — the game's framework-side game manager.
#include "game/flow/managers/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/ui/UiManager.h"

namespace tz::vesk::game {

// Registers the first manager created and lets a later one destroy its own object before it
// registers anything.
void GameManager::OnCreate() {
    // A registered manager that has been destroyed reads as null here, so the next one created
    // takes its place.
    if (GameManager* registered = _instance.Get(); registered && registered != this) {
        GetEngine().Destroy(Owner());
        return;
    }
    _instance = this;
    GetEngine().DontDestroyOnLoad(Owner());
    if (!_uiManager) _uiManager = GetEngine().FindFirstObjectOfType<tz::vesk::game::UiManager>();
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Base<framework::game::BaseGameManager>().Field<&GameManager::_uiManager>("_uiManager");
}

}  // namespace tz::vesk::game
