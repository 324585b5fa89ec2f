// Wobble — the game's framework-side game manager: one instance that holds the UI manager.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/game/BaseGameManager.h"

namespace tz::vesk::game {

class UiManager;

/// Not to be confused with the global-namespace GameManager, the scene's access point for the
/// camera. The first one created is `Instance` and survives scene loads; a later one destroys
/// its own object. Without a UI manager in the data it takes the first active one of the scene
/// when it is created (and stays without one, silently, if there is none).
class GameManager : public framework::game::BaseGameManager {
public:
    static GameManager* Instance() { return _instance.Get(); }
    tz::vesk::game::UiManager* UiManager() const { return _uiManager.Get(); }

    void Receive(const framework::core::BaseEventArgs& /*baseEventArgs*/) override {}

    static void Reflect(engine::TypeBuilder<GameManager>& type);

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<GameManager> _instance;

    engine::Ref<tz::vesk::game::UiManager> _uiManager;
};

}  // namespace tz::vesk::game
