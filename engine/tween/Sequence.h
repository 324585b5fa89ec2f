// Wobble engine — a handle to a sequence: tweens, callbacks and waits on one timeline.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

/// A timeline of tweens, callbacks and intervals that plays as one. Build it in the call that
/// creates it (TweenSystem::CreateSequence), before it first plays: adding to a sequence that has
/// started is a programmer error. A tween may belong to one sequence only and must not have
/// played on its own yet; inside a sequence its delay and a finite loop count are part of its
/// span (infinite loops play once).
///
/// Items placed at the same time run in the order they were added; a tween's start value is read
/// when the timeline first reaches it. On a Restart loop the timeline rewinds: its tweens go back
/// to their start values before the next cycle plays.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;

    /// Places `tween` at the end of the timeline.
    Sequence Append(const Tween& tween) const;
    /// Places `tween` at the start time of the item added last.
    Sequence Join(const Tween& tween) const;
    /// Places `tween` at `atSeconds` from the start of the timeline.
    Sequence Insert(float atSeconds, const Tween& tween) const;
    /// Adds a wait of `seconds` at the end of the timeline.
    Sequence AppendInterval(float seconds) const;
    /// Adds a callback at the end of the timeline.
    Sequence AppendCallback(TweenCallback callback) const;
    /// Adds a callback at `atSeconds`.
    Sequence InsertCallback(float atSeconds, TweenCallback callback) const;

    /// Length of one cycle, seconds.
    float Duration() const;

private:
    friend class TweenSystem;
    friend class TweenControls<Sequence>;
    Sequence(TweenSystem* system, TweenId id) : TweenControls(system, id) {}
};

extern template class TweenControls<Sequence>;

}  // namespace engine
