// Wobble engine — the controls that tweens and sequences share, on a handle that never dangles.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class TweenSystem;

/// Identity of a tween or sequence in its system's pool: slot plus generation. A finished or
/// killed tween's slot gets a new generation, so every id that named it goes stale.
struct TweenId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  ///< 0: the null id
    bool sequence = false;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

/// Base of `Tween` and `Sequence`: a small value (system pointer + id) that is safe to keep after
/// the tween has finished or was killed: every control then does nothing and every query answers
/// "not active". A default-constructed handle is such a handle too. Setters return the handle so
/// calls chain; keep the result by value (`auto t = ...`).
///
/// A handle must not outlive its TweenSystem (the engine destroys scene objects, which own the
/// handles, before its systems).
///
/// Tweens and sequences start playing by themselves in the next animation phase; configure them
/// in the call that creates them. A tween placed in a sequence is driven by the sequence: its own
/// Kill, Pause and Play do nothing (control the sequence instead), its queries still answer.
template <class Self>
class TweenControls {
public:
    TweenControls() = default;

    /// Waits `seconds` before the first cycle. For a tween the start value is read when the wait
    /// is over.
    Self SetDelay(float seconds) const;
    /// `loops` cycles in all (1: play once; INFINITE_LOOPS: never end).
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Advances by the real (unscaled) delta, so a time scale of 0 does not stop it.
    Self SetRealTime(bool realTime = true) const;
    /// The object the tween animates. Killing by target finds it; once the target is destroyed
    /// the tween is killed before it would touch it, with no callback.
    Self SetTarget(const Ref<Object>& target) const;

    /// Once, when the delay is over and the first cycle begins.
    Self OnStart(TweenCallback callback) const;
    /// After every frame's new value has been applied.
    Self OnUpdate(TweenCallback callback) const;
    /// At the end of every cycle, the last included.
    Self OnStepComplete(TweenCallback callback) const;
    /// Once, when the last cycle ends (never for infinite loops unless killed with complete).
    Self OnComplete(TweenCallback callback) const;

    /// Stops the tween for good. With `complete`, it first jumps to its final value (the end of
    /// the current cycle for infinite loops) and runs OnComplete. Safe on a stale handle.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;

    /// Not yet finished nor killed (paused tweens are active).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// Cycles finished so far.
    int CompletedLoops() const;

    TweenId Id() const { return _id; }
    TweenSystem* System() const { return _system; }
    bool operator==(const TweenControls& other) const {
        return _system == other._system && _id == other._id;
    }

protected:
    TweenControls(TweenSystem* system, TweenId id) : _system(system), _id(id) {}
    const Self& Me() const { return static_cast<const Self&>(*this); }

    TweenSystem* _system = nullptr;
    TweenId _id;
};

}  // namespace engine
