// Wobble — the scene-wide access point for the main camera and for handing the jelly body to the
// UI manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

class ColDetect;

namespace tz::vesk::game {
class LevelManager;
}

/// One instance per run: the first one created registers itself in `instance` and survives scene
/// loads; a later one destroys its own scene object. An instance whose object was destroyed counts
/// as absent, and the next one created takes its place.
///
/// The UI manager and the camera are typed as plain components until their modules land.
class GameManager : public engine::Component {
public:
    /// The registered instance; null before the first one is created or once it is destroyed.
    static GameManager* Instance() { return instance.Get(); }

    /// Hands the jelly body to the UI manager. Without a UI manager there is nobody to give it to.
    void AssignColDetect(ColDetect* cd);

    static void Reflect(engine::TypeBuilder<GameManager>& type);

    static inline engine::Ref<GameManager> instance;

    engine::Ref<engine::Component> mainCamera;  ///< the scene's main camera

protected:
    void OnCreate() override;

private:
    engine::Ref<tz::vesk::game::LevelManager> levelManager;  ///< kept for the scene; unused
    engine::Ref<engine::Component> UiManager;
};
