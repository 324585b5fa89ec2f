// Wobble — the game scene's start-up wiring of the framework managers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::game {

class AppManager;
class GameManager;
class UiManager;

/// When created, makes one mediator and registers the app manager, the game manager and the UI
/// manager with it, in that order, so a sideways broadcast from one reaches the other two in
/// that order. A manager missing from the data is reported and left out; the others are still
/// registered.
class AppInitializer : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<AppInitializer>& type);

protected:
    void OnCreate() override;

private:
    engine::Ref<AppManager> _appManager;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<UiManager> _uiManager;
};

}  // namespace tz::vesk::game
