// Wobble — the game scene's start-up wiring of the framework managers.
#include "game/flow/managers/AppInitializer.h"

#include <memory>

#include "engine/core/Log.h"
#include "framework/core/BaseManager.h"
#include "framework/core/BaseMediator.h"
#include "game/flow/managers/AppManager.h"
#include "game/flow/managers/GameManager.h"
#include "game/ui/UiManager.h"

namespace tz::vesk::game {

// Shares one mediator among the app, game and UI managers by injecting it into each in turn.
void AppInitializer::OnCreate() {
    // The mediator is a local shared pointer: once this method returns, it lives only as long as
    // something else holds a copy.
    auto mediator = std::make_shared<framework::core::BaseMediator>();
    // A null pointer cannot tell which manager is absent, so the field name travels along for the
    // error line.
    const auto inject = [&](framework::core::BaseManager* manager, const char* field) {
        if (manager)
            manager->InjectMediator(mediator);
        else
            engine::Log::Error(std::string("AppInitializer: ") + field + " is not set");
    };
    inject(_appManager.Get(), "_appManager");
    inject(_gameManager.Get(), "_gameManager");
    inject(_uiManager.Get(), "_uiManager");
}

void AppInitializer::Reflect(engine::TypeBuilder<AppInitializer>& type) {
    type.Field<&AppInitializer::_appManager>("_appManager")
        .Field<&AppInitializer::_gameManager>("_gameManager")
        .Field<&AppInitializer::_uiManager>("_uiManager");
}

}  // namespace tz::vesk::game
