// Wobble — the jelly body: its size and weight, the growth and shrink loops, the end of the run,
// and the label, effects, haptics and sound requests that show them.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/deform/RaycastReporter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/flow/Sounds.h"
#include "game/jelly/Joint.h"
#include "game/jelly/Player.h"

/// The jelly's size is the x of this object's local scale, kept uniform. Its weight in Kg is
/// max(1, ⌈60 × size − 29⌉): 1 Kg at the minimum size 0.5, 151 Kg at the default maximum 3.0.
///
/// The ray-cast reporter under the body tells it what it stands on: the first hit on the layer
/// "Positive" starts the growth loop (one step of _scaleSize every 6 × _scaleSize seconds up to
/// _maxScale, which the last step may overshoot), the first on "Negative" the shrink loop. Staying
/// on one kind of surface acts once; a change of kind, or ExitRay (which the level data binds to
/// the reporter's ray-cast-ended notification), re-arms. Hazards and enemies call the public
/// operations. Once the size falls below _minScale the run ends (FinishGame): the body vanishes in
/// a burst and the bus hears level-success when the finish line was reached, game-over otherwise.
///
/// Every loop step, one-shot change and animation is a tween; all of them do nothing once the
/// component is being destroyed, so unloading the level mid-loop leaves no trace. Every reference
/// field may be left empty: what would use it is skipped.
class ColDetect : public engine::Component {
public:
    // --- size and weight -----------------------------------------------------------------------

    /// One-shot growth by `scaleSize` (not distance-based, not limited by _maxScale).
    void ScaleUpTrigger(float scaleSize);
    /// Starts (or restarts) the shrink loop: a step of `scaleSize` (distance-based) every
    /// 2 × `scaleTime` seconds until the run ends. A running growth loop goes on.
    void StartScaleDownLoop(float scaleSize, float scaleTime);
    void KillScaleUpLoop();
    void KillScaleDownLoop();
    /// One-shot shrink with a fail check; running loops go on.
    void ScaleDownLevelEnd(float scaleSize, float scaleTime);
    /// A hammer or flame hit: one-shot shrink by 0.25 with a fail check.
    void SmashScaleDown();
    /// Leaving every surface: stops both loops and returns the body to neutral.
    void ExitRay();
    /// The end of the run. Runs once: later calls (a hit still in flight when the run ended) do
    /// nothing, so the bus never hears a second outcome.
    void FinishGame();
    void SetDistanceBasedJelly(bool enabled) { _useDistanceBasedJelly = enabled; }
    void SetLateralDistanceMultiplier(float multiplier) { _lateralDistanceMultiplier = multiplier; }

    /// The weight in Kg of a jelly of `size`: max(1, ⌈60 × size − 29 − 0.001⌉). The 0.001 Kg
    /// allowance keeps float noise from reading a Kg more (docs/gameplay.md has the boundaries).
    static int WeightLevelOf(float size);

    // --- feedback ------------------------------------------------------------------------------

    /// Fades the label to `targetColor`; the good, bad and neutral colours also play their pop.
    void ChangeKGTextColor(const engine::Color& targetColor);
    void ResetKGTextColor() { ChangeKGTextColor(_neutralColor); }
    /// At the finish line: the effects switch to melting and the surfaces to the shrinking state.
    void LevelEndParticle();
    void SetActionSounds(tz::vesk::game::Sounds sound);
    void SendActionDiamonds();

    // --- properties ----------------------------------------------------------------------------

    engine::RaycastReporter* RaycastEvent() const { return _raycastEvent.Get(); }
    ::Joint* Joint() const { return _joint.Get(); }
    engine::ParticleSystem* FlameParticleLeft() const { return _flameParticleLeft.Get(); }
    engine::ParticleSystem* FlameParticleRight() const { return _flameParticleRight.Get(); }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    bool IsLevelEnd() const { return _isLevelEnd; }
    void SetIsLevelEnd(bool isLevelEnd) { _isLevelEnd = isLevelEnd; }
    int Multiplier() const { return _multiplier; }
    void SetMultiplier(int multiplier) { _multiplier = multiplier; }
    int CollectDiamonds() const { return _collectDiamonds; }
    void SetCollectDiamonds(int diamonds) { _collectDiamonds = diamonds; }

    /// The size: the x of the local scale.
    float Size() const;
    bool IsCollidingPos() const { return _isCollidingPos; }
    bool IsCollidingNeg() const { return _isCollidingNeg; }
    /// FinishGame has run.
    bool IsFinished() const { return _isFinished; }
    const engine::Color& GoodJellyColor() const { return _goodJellyColor; }
    const engine::Color& BadJellyColor() const { return _badJellyColor; }
    const engine::Color& NeutralColor() const { return _neutralColor; }
    /// The character's form switcher; may be absent.
    ::Player* PlayerController() const { return playerController.Get(); }

    static void Reflect(engine::TypeBuilder<ColDetect>& type);

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    // Surfaces and loops (ColDetect.cpp).
    void RaycastHandler(engine::RaycastReporter& reporter);
    void StartScaleUpLoop();
    void ScaleUpStep(float amount);
    void ScaleDownStep(float scaleSize, float scaleTime, float amount);
    void UpdateLevelAndCollider();
    float CalculateDistanceBasedScale(float baseScaleSize, bool isPositiveJelly,
                                      bool isContinuousJelly);
    void KillAllTweens();
    /// Local x and y to 0, local z down by `changeZ`; the character model follows.
    void PositionStepDown(float changeZ);
    /// Local position + (x, y, `changeZ`); the character model follows.
    void PositionStepUp(float changeZ);
    /// A linear tween of the body's scale to `end` over `duration`.
    engine::Tween ScaleBodyTo(const glm::vec3& end, float duration);
    /// An impact through the haptics service; a gated one only while the player allows haptics.
    void PlayHaptic(engine::HapticImpact impact, bool gated);

    // Feedback (ColDetectFeedback.cpp).
    void StartKGTextBreathingLoop();
    void StopKGTextBreathingLoop();
    void PlayGoodJellyTextAnimation();
    void PlayBadJellyTextAnimation();
    void PlayNeutralTextAnimation();
    void LocalScaleUp(float scaleSize, float scaleTime);
    void LocalScaleDown(float scaleSize, float scaleTime);
    void ScaleEffects(float amount, float scaleTime);
    bool IsHapticEnabled() const;
    /// Plays a three-step pop of the label: scale factors and durations with their curves.
    struct PopStep;
    void PlayLabelPop(const PopStep* steps, int count);

    // Data.
    engine::Ref<engine::SkinnedMeshRenderer> _charMesh;
    engine::Ref<engine::CapsuleCollider> _charCollider;
    engine::Ref<engine::RaycastReporter> _raycastEvent;
    engine::Ref<engine::ParticleSystem> _collectParticle;
    engine::Ref<engine::ParticleSystem> _meltParticle;
    engine::Ref<engine::ParticleSystem> _meltParticleLeft;
    engine::Ref<engine::ParticleSystem> _meltParticleRight;
    engine::Ref<engine::ParticleSystem> _smashParticle;
    engine::Ref<engine::ParticleSystem> _flameParticleLeft;
    engine::Ref<engine::ParticleSystem> _flameParticleRight;
    engine::Ref<engine::ParticleSystem> _exlplodeParticle;
    engine::Ref<engine::ParticleSystem> _collectEmissionParticle;
    engine::Ref<engine::Transform> _deformParticle;
    engine::Ref<engine::Transform> _animChar;
    engine::Ref<engine::WorldText> LevelUpText;
    engine::Color _goodJellyColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color _badJellyColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color _neutralColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _colorChangeDuration = 0.3f;  ///< seconds
    bool _useDistanceBasedJelly = true;
    float _lateralDistanceMultiplier = 1.0f;
    engine::Ref<::Player> playerController;
    engine::Ref<::Joint> _joint;
    float _scaleSize = 0.01f;  ///< base step of the surface loops, scale units
    float _minScale = 0.5f;
    float _maxScale = 3.0f;
    int _collectDiamonds = 0;

    // Run-time state.
    glm::vec3 _defaultTextScale{1.0f};
    bool _isCollidingPos = true;  ///< armed: the next "Positive" report starts growth
    bool _isCollidingNeg = true;  ///< armed: the next "Negative" report starts shrinking
    float _changeZ = 0.001f;      ///< local z shift of every step
    int _level = 1;               ///< Kg
    /// The level and label the label text was last written for: the text is formatted only
    /// when either changes, so a running level writes no label text (and allocates none).
    int _shownLevel = 0;
    engine::ObjectId _shownLabel;
    bool _isLevelEnd = false;
    int _multiplier = 1;
    engine::Sequence _scaleUpLoop;
    engine::Sequence _scaleDownLoop;
    engine::Sequence _kgTextBreathingLoop;
    engine::Tween _labelColorTween;
    bool _isDestroyed = false;
    bool _isFinished = false;
    /// The distance-ratio log line is formatted here, so repeated lines reuse one buffer.
    std::string _distanceLine;
    static constexpr std::size_t DISTANCE_LINE_CAPACITY = 512;
    engine::RaycastReporter::ListenerId _raycastListener = 0;
};
