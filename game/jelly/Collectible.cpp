// Wobble — a diamond on the track.
#include "game/jelly/Collectible.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/PlayerContact.h"

using tz::vesk::game::GameEvents;
using tz::vesk::game::Sounds;

namespace {

/// Under the player: a point 1.25 ahead along its local z.
constexpr glm::vec3 FLIGHT_END{0.0f, 0.0f, 1.25f};
constexpr float BOB_HEIGHT = 1.1f;

void KillTween(engine::Tween& tween) {
    if (tween.IsActive()) tween.Kill();
}

}  // namespace

void Collectible::OnStart() {
    // Taken, the diamond rides on as a child of the jelly's body: room in its child list now,
    // while the level loads, rather than a list that grows in the frame of a pickup.
    if (ColDetect* jelly = GetEngine().FindFirstObjectOfType<ColDetect>())
        jelly->GetTransform().MakeRoomForChildren(1);
    engine::Transform& transform = GetTransform();
    _rotateTween = engine::DoRotate(transform, {0.0f, 180.0f, 0.0f}, 1.0f)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Incremental);
    _localMoveYTween = engine::DoLocalMoveY(transform, BOB_HEIGHT, 1.0f)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Yoyo);
}

void Collectible::OnDestroy() {
    _isDestroyed = true;
    KillTween(_rotateTween);
    KillTween(_localMoveYTween);
    KillTween(_localMoveTween);
    KillTween(_scaleTween);
    KillTween(_scaleTween2);
    // The jelly's pulse is left to finish: it belongs to the body it scales (and stops with it),
    // and cutting it short would leave the body at a size it never grew to.
}

void Collectible::OnTriggerEnter(engine::Collider& other) {
    if (_isDestroyed || _isCollected) return;
    engine::SceneObject& player = other.Owner();
    if (!player.CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    ColDetect* jelly = tz::vesk::game::JellyBehind(player);
    if (!jelly) return;
    // Riding on with the player keeps it out of the trigger, but a second collider of the
    // player could still report an entry in the same step.
    _isCollected = true;
    jelly->SetCollectDiamonds(jelly->CollectDiamonds() + 1);
    GameEvents::InvokeCollectDiamond();
    GameEvents::InvokePlaySounds(Sounds::Diamond);
    if (engine::ParticleSystem* sparkle = _sparkleParticle.Get()) sparkle->Play();
    SetParent(&player.GetTransform());

    engine::Transform& body = jelly->GetTransform();
    glm::vec3 atPickup = body.LocalScale();
    // A diamond still pulsing the same body hands over the size it started from, so two quick
    // pickups end on the size before both rather than on the top of the first pulse.
    for (engine::Transform* child : player.GetTransform().Children()) {
        Collectible* diamond = child->Owner().GetComponent<Collectible>();
        if (!diamond || diamond == this || !diamond->_pulseTween.IsActive()) continue;
        atPickup = diamond->_pulseBase;
        diamond->_pulseTween.Kill();
    }
    _pulseBase = atPickup;
    const engine::Ref<engine::Transform> bodyRef(&body);
    // The pulse tweens the scale the growth and shrink loops also tween; it owns the last word
    // and leaves the body exactly where it was at pickup. It belongs to the diamond (killed with
    // it) and stops by itself when the body goes.
    _pulseTween = engine::DoScale(body, body.LocalScale() * PULSE_FACTOR, PULSE_TIME)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(2, engine::LoopType::Yoyo)
                      .OnComplete([bodyRef, atPickup] {
                          if (engine::Transform* t = bodyRef.Get()) t->SetLocalScale(atPickup);
                      });
    SetScale(FINAL_SCALE);
}

void Collectible::SetParent(engine::Transform* parent) {
    GetTransform().SetParent(parent, true);
}

void Collectible::SetScale(float scale) {
    const engine::Ref<Collectible> self(this);
    _scaleTween = engine::DoScale(GetTransform(), POP_SCALE, POP_TIME)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([self, scale] {
                          Collectible* diamond = self.Get();
                          if (!diamond || diamond->_isDestroyed) return;
                          if (diamond->_hudAnchor || !diamond->FlyToCounter())
                              diamond->SetPosition(diamond->FlightTarget());
                          diamond->_scaleTween2 =
                              engine::DoScale(diamond->GetTransform(), scale, POP_TIME)
                                  .SetEase(engine::Ease::Linear);
                      });
}

void Collectible::SetPosition(const glm::vec3& position) {
    const engine::Ref<Collectible> self(this);
    _localMoveTween = engine::DoLocalMove(GetTransform(), position, FLIGHT_TIME)
                          .SetEase(engine::Ease::Linear)
                          .OnComplete([self] {
                              Collectible* diamond = self.Get();
                              if (!diamond || diamond->_isDestroyed) return;
                              diamond->GetEngine().Destroy(diamond->Owner());
                          });
}

glm::vec3 Collectible::FlightTarget() const {
    const engine::Transform* anchor = _hudAnchor.Get();
    const engine::Transform* parent = GetTransform().Parent();
    if (!anchor || !parent) return FLIGHT_END;
    return parent->InverseTransformPoint(anchor->Position());
}

bool Collectible::CounterTarget(glm::vec3& local) const {
    // The HUD is reached through the scene's access point, the way the runner hands the jelly
    // to the UI manager and the play start finds the main camera: the track's pieces and the UI
    // stay unaware of each other, and nothing new has to be registered or torn down.
    GameManager* manager = GameManager::Instance();
    if (!manager) return false;
    const engine::Transform* parent = GetTransform().Parent();
    const glm::vec3 from = parent ? parent->TransformPoint(_flightStart) : _flightStart;
    const std::optional<glm::vec3> world = manager->DiamondCounterWorldPoint(from);
    if (!world) return false;
    local = parent ? parent->InverseTransformPoint(*world) : *world;
    return true;
}

bool Collectible::FlyToCounter() {
    _flightStart = GetTransform().LocalPosition();
    if (!CounterTarget(_flightEnd)) return false;
    const engine::Ref<Collectible> self(this);
    // Linear over the flight time, like the fixed flight, but towards an end that moves with the
    // camera: the end is looked up on every frame and the diamond sits at the same fraction of
    // the way to it.
    _localMoveTween = engine::TweenSystem::Of(GetEngine())
                          .To([] { return 0.0f; },
                              [self](float progress) {
                                  if (Collectible* diamond = self.Get())
                                      diamond->FollowCounter(progress);
                              },
                              1.0f, FLIGHT_TIME)
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(self)
                          .OnComplete([self] {
                              Collectible* diamond = self.Get();
                              if (!diamond || diamond->_isDestroyed) return;
                              diamond->GetEngine().Destroy(diamond->Owner());
                          });
    return true;
}

void Collectible::FollowCounter(float progress) {
    // Without a counter for a frame (the HUD hidden, the camera gone), the last end seen holds.
    glm::vec3 end;
    if (CounterTarget(end)) _flightEnd = end;
    GetTransform().SetLocalPosition(_flightStart + (_flightEnd - _flightStart) * progress);
}

void Collectible::Reflect(engine::TypeBuilder<Collectible>& type) {
    type.Field<&Collectible::_sparkleParticle>("_sparkleParticle")
        .Field<&Collectible::_hudAnchor>("_hudAnchor")
        .State<&Collectible::_isCollected>("_isCollected");
}
