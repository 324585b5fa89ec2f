// Wobble — play start: the play button, the link to the jelly body, the player's body held still.
#include "game/jelly/RaycastFollower.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/jelly/AnalyticsLevelName.h"

using tz::vesk::game::GameEvents;

namespace {
/// The preference key of the legacy level number that analytics names the level by.
constexpr const char* LEVEL_KEY = "Level";
}  // namespace

void RaycastFollower::OnStart() {
    // Without a manager, Cam keeps the value it had.
    if (GameManager* manager = GameManager::Instance()) Cam = manager->MainCamera();
    GetEngine().SetTargetFrameRate(60);
    // Each of these three subscriptions has its matching Remove in OnDestroy; add or drop them in
    // pairs.
    GameEvents::OnGameStart.Add<&RaycastFollower::OnGameStarted>(*this);
    GameEvents::OnGameOver.Add<&RaycastFollower::OnRunEnded>(*this);
    GameEvents::OnLevelSuccess.Add<&RaycastFollower::OnRunEnded>(*this);
    const engine::PreferenceStore* prefs = engine::Services::Get<engine::PreferenceStore>();
    // Read once at start, so a later change of the preference does not reach the level name sent
    // by OnPlayButtonClick. A missing key or store gives 0.
    level = prefs ? prefs->GetInt(LEVEL_KEY, 0) : 0;
}

void RaycastFollower::OnDestroy() {
    _isDestroyed = true;
    // Ends the tweens that have this object's transform as their target, so they do not go on
    // working on it.
    engine::Tweens::Of(GetEngine()).Kill(engine::Ref<engine::Object>(&GetTransform()));
    GameEvents::OnGameStart.Remove<&RaycastFollower::OnGameStarted>(*this);
    GameEvents::OnGameOver.Remove<&RaycastFollower::OnRunEnded>(*this);
    GameEvents::OnLevelSuccess.Remove<&RaycastFollower::OnRunEnded>(*this);
}

void RaycastFollower::OnPlayButtonClick() {
    engine::Log::Info("ON PLAY CLICKED");
    // Sent before InvokeGameStart, so the start is reported ahead of anything the listeners do.
    if (engine::Analytics* analytics = engine::Services::Get<engine::Analytics>())
        analytics->ProgressionEvent(engine::ProgressionStatus::Start,
                                    tz::vesk::game::AnalyticsLevelName(level));
    // Lets OnUpdate begin the free move, unless isSplinePlayer is set.
    _isStart = true;
    if (engine::Button* button = PlayButton.Get()) button->Owner().SetActive(false);
    GameEvents::InvokeGameStart();
}

void RaycastFollower::OnUpdate() {
    if (_isDestroyed) return;
    // Wipes any velocity the body has picked up since the last update, before and after play
    // starts alike; movement here goes through the transform instead.
    if (engine::RigidBody* body = _rb.Get()) body->SetVelocity(glm::vec3(0.0f));
    // With isSplinePlayer set, this component does not advance the object itself.
    if (_isStart && !isSplinePlayer) {
        engine::Transform& transform = GetTransform();
        // Scaled by the frame time, so the speed along world z is the same at any frame rate: at
        // 60 frames per second each frame adds a sixtieth of FREE_MOVE_SPEED.
        const float step = FREE_MOVE_SPEED * GetTime().deltaTime;
        transform.SetPosition(transform.Position() + glm::vec3(0.0f, 0.0f, step));
    }
}

// Covers a start raised by something other than the button. It leaves _isStart alone, so such a
// start does not set off the free move.
void RaycastFollower::OnGameStarted() {
    if (engine::Button* button = PlayButton.Get()) button->Owner().SetActive(false);
}

// Handles both game-over and level success, so the body is frozen and the free move stops however
// the run ends.
void RaycastFollower::OnRunEnded() {
    if (_isDestroyed) return;
    if (engine::RigidBody* body = _rb.Get())
        body->SetConstraints(engine::RigidBodyConstraints::FreezeAll);
    // Stops the free move in OnUpdate, which would otherwise go on: it writes the transform
    // directly, not through the frozen body.
    _isStart = false;
}

void RaycastFollower::Reflect(engine::TypeBuilder<RaycastFollower>& type) {
    // _isStart is a data field, so a level can begin with the free move already on.
    type.Field<&RaycastFollower::PlayButton>("PlayButton")
        .Field<&RaycastFollower::target>("target")
        .State<&RaycastFollower::Cam>("Cam")
        .Field<&RaycastFollower::_isStart>("_isStart")
        .Field<&RaycastFollower::isSplinePlayer>("isSplinePlayer")
        .Field<&RaycastFollower::_rb>("_rb")
        .State<&RaycastFollower::level>("level")
        .State<&RaycastFollower::_isDestroyed>("_isDestroyed")
        .Operation<&RaycastFollower::OnPlayButtonClick>("OnPlayButtonClick");
}
