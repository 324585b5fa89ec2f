// Wobble — the start-up scene's stand-in: goes straight on to the game scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::game {

/// Loads the game scene before the start-up scene's first frame is over. The start-up scene will
/// grow its own component (ads, consent, splash); until then this keeps `wobble` with no
/// --scene landing in the game.
class StartupSceneLoader : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<StartupSceneLoader>& type) {
        type.Field<&StartupSceneLoader::sceneIndex>("sceneIndex");
    }

    int sceneIndex = 1;

protected:
    void OnStart() override { GetEngine().LoadScene(sceneIndex); }
};

}  // namespace tz::vesk::game
