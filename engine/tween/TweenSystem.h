// Wobble engine — the tweening facility: pooled tweens, sequences and delayed calls, advanced in
// the animation phase of every frame.
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Engine;

/// Owns every tween, sequence and delayed call of one engine. Game-time ones advance by the
/// frame's scaled delta, real-time ones (SetRealTime) by its real delta, in the animation phase
/// (after routines and delayed invocations, before late update). Within a frame they advance in
/// the order they were created; one created while the tweens advance first moves in the next
/// frame. A tween created before the animation phase moves in the same frame.
///
/// Storage is pooled: records are reused after a tween ends, the pool grows in blocks that never
/// move, and SetCapacity reserves room up front, so steady-state advancing and starting tweens
/// or short sequences after warm-up allocate nothing (callbacks are std::function: captures
/// beyond 16 bytes allocate when the tween is made).
///
/// Callbacks may create, kill and complete tweens, including the one running them; a killed
/// tween's record is recycled only after the pass that advances tweens, never while its callback
/// runs. Main thread only.
class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The engine's tween system, added to the engine on first use. Install it at start-up
    /// (`Of(engine)` once) so it is never added while the engine runs its systems.
    static TweenSystem& Of(Engine& engine);

    /// Reserves room for `tweeners` tweens (delayed calls included) and `sequences` sequences.
    /// More may run; the pool then grows.
    void SetCapacity(int tweeners, int sequences);

    /// A tween of any value through a getter and a setter, from the value the getter gives when
    /// the tween starts (after its delay) to `end`, over `duration` seconds, with DEFAULT_EASE.
    /// T is float, int, glm::vec2/3/4, glm::quat or Color (see TweenValue.h). Mind the literal:
    /// `To(get, set, 0, 1.5f)` is an int tween; write `0.0f` for a float one. The getter and
    /// setter must not capture raw pointers to scene objects: capture a Ref, or set a target.
    template <Tweenable T, class Getter, class Setter>
    requires std::invocable < std::decay_t<Setter>
    &, T > &&std::convertible_to<std::invoke_result_t<std::decay_t<Getter>&>, T> Tween
           To(Getter&& getter, Setter&& setter, const T& end, float duration);

    /// Runs `callback` once after `seconds` of game time, or of real time with `realTime` (then a
    /// time scale of 0 does not hold it back). Kill the handle to cancel it.
    Tween DelayedCall(float seconds, TweenCallback callback, bool realTime = false);

    /// An empty sequence, playing from the next animation phase; build it at once.
    Sequence CreateSequence();

    /// Kills the running tweens and sequences whose target is `target` (tweens inside sequences
    /// belong to their sequence and are left alone). Returns how many were killed.
    int Kill(const Ref<Object>& target, bool complete = false);
    int KillAll(bool complete = false);
    int Pause(const Ref<Object>& target);
    int Play(const Ref<Object>& target);
    /// Some running tween or sequence has `target` as its target.
    bool IsTweening(const Ref<Object>& target) const;
    /// Tweens, delayed calls and sequences not finished nor killed (not counting tweens inside
    /// sequences).
    int ActiveCount() const;

    /// Advances everything by one frame; the engine calls it through OnAnimationPhase.
    void Advance(float scaledDelta, float realDelta);
    void OnAnimationPhase(Engine& engine, float scaledDelta, float realDelta) override;

private:
    template <class Self>
    friend class TweenControls;
    friend class Tween;
    friend class Sequence;
    struct Pools;

    struct NewTweener {
        TweenId id;
        detail::AccessorStorage* storage;
    };
    NewTweener CreateTweener(const glm::vec4& end, float duration);
    Tween FinishTweener(TweenId id, const detail::AccessorOps* ops);

    // The operations behind the handles; every one ignores a stale id.
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int loops, LoopType type);
    void SetRealTime(TweenId id, bool realTime);
    void SetTarget(TweenId id, const Ref<Object>& target);
    void SetCallback(TweenId id, int which, TweenCallback callback);
    void KillOne(TweenId id, bool complete);
    void SetPaused(TweenId id, bool paused);
    bool IsActive(TweenId id) const;
    bool IsPlaying(TweenId id) const;
    int CompletedLoops(TweenId id) const;
    void SetEase(TweenId id, Ease ease, float parameter, float period);
    void SetRelative(TweenId id, bool relative);
    void AddToSequence(TweenId sequence, int placement, float at, TweenId tween);
    void AddInterval(TweenId sequence, float seconds);
    void AddCallback(TweenId sequence, int placement, float at, TweenCallback callback);
    float SequenceDuration(TweenId sequence) const;

    std::unique_ptr<Pools> _pools;
};

/// The same system, by the name components reach it with: `Tweens::Of(engine)`.
using Tweens = TweenSystem;

template <Tweenable T, class Getter, class Setter>
requires std::invocable < std::decay_t<Setter>
&, T > &&std::convertible_to<std::invoke_result_t<std::decay_t<Getter>&>, T> Tween
       TweenSystem::To(Getter&& getter, Setter&& setter, const T& end, float duration) {
    NewTweener created = CreateTweener(TweenValue<T>::Pack(end), duration);
    const detail::AccessorOps* ops = detail::MakeAccessor<T>(
        *created.storage, std::forward<Getter>(getter), std::forward<Setter>(setter));
    return FinishTweener(created.id, ops);
}

}  // namespace engine

namespace engine {

/// `callback` once after `seconds` of game time (or of real time with `realTime`).
inline Tween DelayedCall(Engine& engine, float seconds, TweenCallback callback,
                         bool realTime = false) {
    return TweenSystem::Of(engine).DelayedCall(seconds, std::move(callback), realTime);
}

}  // namespace engine
