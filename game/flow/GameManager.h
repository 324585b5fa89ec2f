// Wobble — the scene-wide access point for the main camera and for handing the jelly body to the
// UI manager.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

class ColDetect;

namespace engine {
class Camera;
}

namespace tz::vesk::game {
class LevelManager;
class UiManager;
}  // namespace tz::vesk::game

/// One instance per run: the first one created registers itself in `instance` and survives scene
/// loads; a later one destroys its own scene object. An instance whose object was destroyed counts
/// as absent, and the next one created takes its place.
///
/// The main camera rides on each level's camera rig, so it changes with every level: `mainCamera`
/// is whatever the data set as long as that camera lives, and otherwise the scene's current main
/// camera (Camera::Main), looked up when it is asked for.
class GameManager : public engine::Component {
public:
    /// The registered instance; null before the first one is created or once it is destroyed.
    static GameManager* Instance() { return instance.Get(); }

    /// Hands the jelly body to the UI manager (its `_coldetect`). Without a UI manager in the
    /// data, the registered one takes it; without any there is nobody to give it to.
    void AssignColDetect(ColDetect* cd);

    /// The live main camera of the running level (also stored in `mainCamera`); null when the
    /// scene has none.
    engine::Camera* MainCamera();

    /// Where the HUD's diamond counter is seen in the world: the point in front of the main
    /// camera at the distance of `from`, on the line of sight through the counter's centre on
    /// the screen. Asked every frame by a diamond flying to the counter, so it follows the
    /// camera and the layout as they change. Empty without a UI manager with a counter on a
    /// screen-space canvas, without a main camera, or when `from` is not in front of it.
    std::optional<glm::vec3> DiamondCounterWorldPoint(const glm::vec3& from);

    static void Reflect(engine::TypeBuilder<GameManager>& type);

    static inline engine::Ref<GameManager> instance;

    engine::Ref<engine::Camera> mainCamera;  ///< the scene's main camera

protected:
    void OnCreate() override;

private:
    engine::Ref<tz::vesk::game::LevelManager> levelManager;  ///< kept for the scene; unused
    engine::Ref<tz::vesk::game::UiManager> UiManager;
};
