// Wobble engine — the tweening facility.
//
// Records live in blocks that never move (TweenPool.h), so a callback that makes new tweens
// while the pass runs never invalidates the record being advanced. The pass walks one list of
// live top-level entries (tweens and sequences mixed, in creation order, ActiveTweens.h): plain
// tweens in runs from its columns, everything else through the general step below. Entries
// killed anywhere are only marked, entries made during the pass wait in a list of their own,
// and after the pass the list is compacted, the records recycled and the new entries appended.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/tween/ActiveTweens.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenRecords.h"

namespace engine {

using namespace tween_detail;

namespace {

// GLM's quaternion constructor takes w first, while the tween value keeps a rotation as x, y, z,
// w. FromQuat is the inverse, and the two must stay a matching pair.
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// A record with no target is never "gone". An id that no longer resolves means the object was
// destroyed, and the callers then end the tween or sequence without running a callback.
bool TargetGone(const Common& record, const ObjectRegistry& registry) {
    return !record.target.IsNull() && registry.Resolve(record.target) == nullptr;
}

}  // namespace

struct TweenSystem::Pools {
    Pool<TweenerRecord> tweeners;
    Pool<SequenceRecord> sequences;
    /// Live top-level entries in creation order: a tweener slot, or a sequence slot | SEQUENCE_BIT.
    ActiveTweens active;
    /// Top-level entries made while the pass runs: they first move in the next frame, and the
    /// list's columns must not grow under the run being stepped.
    std::vector<std::uint32_t> pending;
    std::vector<TweenId> killScratch;  ///< reused by Kill(target)
    // While set, AddEntry sends new entries to `pending` and a second Advance asserts.
    bool advancing = false;
    /// Something ended or left the list since the last compaction; most frames nothing does and
    /// the list stays.
    bool anyEnded = false;
    /// The callback being run, so replacing it from inside itself is caught.
    const TweenCallback* runningCallback = nullptr;
    // Set again at the start of each Advance; kills and completions between passes use the value
    // left here.
    const ObjectRegistry* registry = &ObjectRegistry::Instance();

    // --- callbacks ------------------------------------------------------------------------

    template <class Record>
    void Fire(Pool<Record>& pool, std::uint32_t slot, const Record& record, CallbackKind kind) {
        // The mask bit answers the common case, no callback set, without touching the callback
        // array, which is stored apart from the records.
        if ((record.callbackMask & (1u << kind)) == 0) return;
        const TweenCallback& callback = pool.CallbacksOf(slot).fn[static_cast<std::size_t>(kind)];
        // Callbacks nest: one may kill another tween with completion, and that runs the other's
        // OnComplete inside it. The outer pointer is put back afterwards, so SetCallback still
        // catches the outer callback replacing itself.
        const TweenCallback* outer = runningCallback;
        runningCallback = &callback;
        callback();
        runningCallback = outer;
    }

    /// The record holds the tween's whole state again; call before anything changes it.
    void TakeOutOfColumns(TweenerRecord& record) {
        if (!(record.flags & IN_COLUMNS)) return;
        // While the tween is in the columns its record's position and carry are stale. Both must
        // come back, since dropping the carry would lose the rounding correction built up so far.
        const ActiveTweens::Clock clock = active.Demote(record.activeIndex);
        record.position = clock.time;
        record.positionCarry = clock.carry;
        record.flags = static_cast<std::uint16_t>(record.flags & ~IN_COLUMNS);
    }

    /// After a general step: the tween at `i` goes back to the columns when it can.
    void TryIntoColumns(std::size_t i, std::uint32_t slot) {
        if (active.Entry(i) != slot) return;
        TweenerRecord& r = tweeners.At(slot);
        // Promote may refuse, and the record then stays the authority and is stepped generally
        // again next frame. The flag and the index are set together, because TakeOutOfColumns uses
        // the index to find the clock.
        if (!active.Promote(i, r)) return;
        r.flags |= IN_COLUMNS;
        r.activeIndex = static_cast<std::uint32_t>(i);
    }

    void MarkDead(TweenerRecord& record) {
        // Leaving the columns comes first because Compact takes an entry still in them as alive
        // and would never recycle it. The new generation makes ids stale at once, but the values
        // and callbacks stay until Compact recycles the slot. That is why callers can still fire
        // OnComplete after this.
        TakeOutOfColumns(record);
        record.flags = static_cast<std::uint16_t>(record.flags & ~ALIVE);
        record.generation = NextGeneration(record.generation);
        anyEnded = true;
    }

    /// A sequence ends with everything inside it, so handles to its tweens go stale with it.
    void MarkDead(SequenceRecord& s) {
        s.flags = static_cast<std::uint16_t>(s.flags & ~ALIVE);
        s.generation = NextGeneration(s.generation);
        anyEnded = true;
        // Nested tweens have no entry of their own in the top-level list, so the sequence has to
        // end them itself.
        for (const SequenceItem& item : s.items) {
            if (item.kind != ItemKind::Tween) continue;
            TweenerRecord& nested = tweeners.At(item.tween);
            if (nested.Alive()) MarkDead(nested);
        }
    }

    // --- tweeners -------------------------------------------------------------------------

    static glm::vec4 ValueAt(const TweenerRecord& r, int cycle, float eased) {
        // The exact ends are returned as stored, because interpolating to 1 can miss the end by a
        // rounding error. Rotations use slerp and ignore the cycle number, so they do not
        // accumulate under Incremental.
        if (r.ops->isRotation) {
            if (eased == 0.0f) return r.start;
            if (eased == 1.0f) return r.end;
            return FromQuat(glm::slerp(ToQuat(r.start), ToQuat(r.end), eased));
        }
        if (r.loopType == LoopType::Incremental && cycle > 0) {
            // Each finished cycle adds one whole change. With start 2, end 5, cycle 2 and eased
            // 0.5 the value is 2 + 3 × 2.5 = 9.5.
            const glm::vec4 change = r.end - r.start;
            return r.start + change * (static_cast<float>(cycle) + eased);
        }
        if (eased == 0.0f) return r.start;
        if (eased == 1.0f) return r.end;
        return r.start + (r.end - r.start) * eased;
    }

    /// Applies the value at `position` seconds into cycle `cycle`. A Yoyo tween's odd cycles
    /// play the forward curve in reverse time.
    static void Render(TweenerRecord& r, int cycle, float position) {
        if (!r.ops) return;
        // A zero-length tween has no fraction to compute, so it counts as being at its end.
        float t = r.duration > 0.0f ? position / r.duration : 1.0f;
        // In an odd Yoyo cycle of length 1, position 0.25 gives t = 0.75. Time is reversed before
        // easing, so the way back retraces the same curve.
        if (r.loopType == LoopType::Yoyo && (cycle & 1) != 0) t = 1.0f - t;
        const float eased = r.ease == Ease::Linear
                                ? std::clamp(t, 0.0f, 1.0f)
                                : EvaluateEase(r.ease, t, r.easeParameter, r.easePeriod);
        r.write(*r.storage, ValueAt(r, cycle, eased));
    }

    /// The step of almost every tween in almost every frame: playing, no target to check, and
    /// still inside its cycle. False when the general step must run instead.
    bool TryPlainStep(TweenerRecord& r, std::uint32_t slot, float scaled, float real) {
        // One masked compare covers five conditions: alive and started must be set, while paused,
        // having a target and needing a special value must be clear. An Incremental tween passes
        // during its first cycle, where its value is the ordinary one; AdvanceTweener sets
        // SPECIAL_VALUE when that cycle ends.
        constexpr std::uint16_t MASK = ALIVE | PAUSED | STARTED | HAS_TARGET | SPECIAL_VALUE;
        const std::uint16_t flags = r.flags;
        if ((flags & MASK) != (ALIVE | STARTED)) return false;
        const float dt = (flags & REAL_TIME) ? real : scaled;
        // The carry is worked on in a copy. If the step turns out to reach the end, the record is
        // still untouched and AdvanceTweener can add the same delta again from the same state.
        float carry = r.positionCarry;
        const float position = AddStep(r.position, carry, dt);
        // Two cases share this exit. A delta of zero or less returns true, as there is nothing to
        // move and no general step is needed. Reaching the end returns false, so AdvanceTweener
        // handles the cycle change and its callbacks.
        if (!(dt > 0.0f) || Reached(position, r.duration)) return dt <= 0.0f;
        r.position = position;
        r.positionCarry = carry;
        if (r.write) {
            // A duration of 0 never gets here, since any position from 0 up has then reached the
            // end, so the stored inverse is a real one.
            float t = position * r.inverseDuration;
            if (r.loopType == LoopType::Yoyo && (r.completedLoops & 1) != 0) t = 1.0f - t;
            const float eased = EaseInside(r, t);
            // A curve can round to exactly 1 just before the end of its cycle; taking `end` itself
            // then avoids the error of start + (end - start).
            const glm::vec4 value = eased == 1.0f ? r.end : r.start + (r.end - r.start) * eased;
            r.write(*r.storage, value);
        }
        Fire(tweeners, slot, r, ON_UPDATE);
        return true;
    }

    /// An ease for 0 < t < 1: the polynomial curves inline, the others through EvaluateEase.
    static float EaseInside(const TweenerRecord& r, float t) {
        // These cases must give the same curves as EvaluateEase. Render uses that function for the
        // non-linear eases, and a tween can switch between the two paths from one frame to the
        // next.
        switch (r.ease) {
            case Ease::Linear:
                return t;
            case Ease::OutQuad:
                return t * (2.0f - t);
            case Ease::InQuad:
                return t * t;
            case Ease::InCubic:
                return t * t * t;
            case Ease::OutCubic: {
                const float u = 1.0f - t;
                return 1.0f - u * u * u;
            }
            default:
                return EvaluateEase(r.ease, t, r.easeParameter, r.easePeriod);
        }
    }

    /// Delay over: read the start value and run OnStart. False when OnStart killed it.
    bool Startup(std::uint32_t slot, TweenerRecord& r, bool fire) {
        // Set before OnStart runs, so a callback that completes this tween does not start it a
        // second time, and one that changes the delay has no effect.
        r.flags |= STARTED;
        if (r.ops) {
            // The start value is read now, not at creation, so changes made to the object during
            // the delay are taken into account. A relative end becomes absolute here, once: with a
            // current value of 4 and an end of 3 it becomes 7. For rotations the offset is
            // multiplied on the right of the current rotation.
            const glm::vec4 current = r.ops->read(*r.storage);
            if (r.flags & RELATIVE) {
                r.end =
                    r.ops->isRotation ? FromQuat(ToQuat(current) * ToQuat(r.end)) : current + r.end;
            }
            r.start = current;
        }
        // MarkDead changes the generation, so comparing it before and after a callback shows
        // whether the callback ended the tween. The reference stays valid either way, as records
        // never move and slots are recycled after the pass.
        const std::uint32_t generation = r.generation;
        if (fire) Fire(tweeners, slot, r, ON_START);
        return r.generation == generation;
    }

    void AdvanceTweener(std::uint32_t slot, float scaled, float real) {
        TweenerRecord& r = tweeners.At(slot);
        if ((r.flags & (ALIVE | PAUSED)) != ALIVE) return;
        float dt = (r.flags & REAL_TIME) ? real : scaled;
        if (dt <= 0.0f) return;
        // Checked before the delay and before any accessor call, so neither the getter nor the
        // setter runs for a destroyed target.
        if (TargetGone(r, *registry)) {
            MarkDead(r);
            return;
        }
        if (!(r.flags & STARTED)) {
            r.delayElapsed += dt;
            if (!Reached(r.delayElapsed, r.delay)) return;
            // The part of the frame beyond the delay already belongs to the first cycle. With a
            // delay of 1 and steps of 0.4, the third step brings the elapsed time to 1.2 and 0.2
            // is played. The max is needed because Reached also accepts a clock slightly short of
            // the delay, which would give a negative step.
            dt = static_cast<float>(std::max(r.delayElapsed - static_cast<double>(r.delay), 0.0));
            if (!Startup(slot, r, true)) return;
        }
        const std::uint32_t generation = r.generation;
        r.position = AddStep(r.position, r.positionCarry, dt);
        // Incremental cycles after the first need the general value; rotations always do.
        if (r.loopType == LoopType::Incremental && Reached(r.position, r.duration))
            r.flags |= SPECIAL_VALUE;
        // A long frame can finish several cycles. With duration 1, 3 loops, position 0.9 and a
        // step of 1.3, the clock stands at 2.2: cycles 0 and 1 end here, each with its own
        // OnStepComplete, and 0.2 is left for cycle 2.
        while (Reached(r.position, r.duration)) {
            const bool last = r.Finite() && r.completedLoops + 1 >= r.LoopCount();
            // The exact end of the cycle is written before its callbacks run, so they see the
            // final value and not the last frame's.
            Render(r, r.completedLoops, r.duration);
            if (last) {
                r.completedLoops = r.LoopCount();
                r.position = r.duration;
                Fire(tweeners, slot, r, ON_UPDATE);
                if (r.generation != generation) return;
                Fire(tweeners, slot, r, ON_STEP_COMPLETE);
                if (r.generation != generation) return;
                // Finished before OnComplete runs: in it, the handle is no longer active and a
                // new tween may take over from this one.
                MarkDead(r);
                Fire(tweeners, slot, r, ON_COMPLETE);
                return;
            }
            ++r.completedLoops;
            Fire(tweeners, slot, r, ON_STEP_COMPLETE);
            if (r.generation != generation) return;
            // A cycle that ended just short of its length starts the next one at 0.
            r.position -= r.duration;
            // Reached lets a cycle end slightly early, which makes the remainder negative. The
            // carry is cleared with it, as it belonged to the sum being thrown away.
            if (r.position < 0.0f) r.position = r.positionCarry = 0.0f;
            if (r.duration <= 0.0f) break;  // an endless zero-length tween: one cycle a frame
        }
        Render(r, r.completedLoops, r.position);
        Fire(tweeners, slot, r, ON_UPDATE);
    }

    /// Jumps to the final value and finishes. Callbacks only when the target still lives.
    void CompleteTweener(std::uint32_t slot, TweenerRecord& r) {
        if (TargetGone(r, *registry)) {
            MarkDead(r);
            return;
        }
        // A tween completed during its delay still needs a start value, because a Yoyo tween may
        // end on it and a relative end is worked out from it. If OnStart ended the tween, there is
        // nothing left to complete.
        if (!(r.flags & STARTED) && !Startup(slot, r, true)) return;
        // The last cycle decides the final value. Two Yoyo loops end on cycle 1, which runs
        // backward, so the value is the start. Three Incremental loops from 0 to 10 end on cycle 2
        // at 30. An endless tween takes the end of its current cycle.
        const int lastCycle = r.Finite() ? r.LoopCount() - 1 : r.completedLoops;
        Render(r, lastCycle, r.duration);
        r.completedLoops = lastCycle + 1;
        r.position = r.duration;
        // Dead before its callbacks run, so one that kills or completes it again does nothing.
        MarkDead(r);
        Fire(tweeners, slot, r, ON_UPDATE);
        Fire(tweeners, slot, r, ON_COMPLETE);
    }

    /// Puts a nested tween at `local` seconds into its span. False when its target is gone
    /// (the sequence must then stop).
    bool GotoNested(std::uint32_t slot, float local, bool fire) {
        TweenerRecord& r = tweeners.At(slot);
        if (!r.Alive()) return true;
        if (TargetGone(r, *registry)) return false;
        // The item's span in the timeline includes the tween's delay, so a negative `t` means the
        // timeline is still inside that wait.
        const float t = local - r.delay;
        if (t < 0.0f) {
            // Moving back into the delay restores the start value of a tween that has already
            // played. One that never started has written nothing and is left alone.
            if (r.flags & STARTED) {
                Render(r, 0, 0.0f);
                r.flags = static_cast<std::uint16_t>(r.flags & ~AT_END);
                r.completedLoops = 0;
            }
            return true;
        }
        // A false from Startup means the tween ended during OnStart. Its own Kill does nothing
        // while nested, so the sequence was ended around it. True is returned because the target
        // is not the cause; PlayTimeline then notices its own changed generation.
        if (!(r.flags & STARTED) && !Startup(slot, r, fire)) return true;
        const int loops = r.LoopCount();
        const float span = r.duration * static_cast<float>(loops);
        if (Reached(t, span)) {
            Render(r, loops - 1, r.duration);
            if (fire) Fire(tweeners, slot, r, ON_UPDATE);
            // The flag makes arrival at the end an event: completion callbacks run once, not again
            // each time the timeline is placed at or past the end. Moving back inside the span
            // clears it.
            if (!(r.flags & AT_END)) {
                r.flags |= AT_END;
                // A jump over several cycles reports each one. With 3 loops and 1 counted so far,
                // OnStepComplete runs twice before OnComplete.
                while (r.completedLoops < loops) {
                    ++r.completedLoops;
                    if (fire) Fire(tweeners, slot, r, ON_STEP_COMPLETE);
                }
                if (fire) Fire(tweeners, slot, r, ON_COMPLETE);
            }
            return true;
        }
        // With duration 0.5, 3 loops and t = 1.2, the cycle is 2 and its position 0.2. The min
        // covers a division that rounds up to the loop count. The duration cannot be 0 here,
        // because a zero span counts as reached above.
        const int cycle = std::min(static_cast<int>(t / r.duration), loops - 1);
        Render(r, cycle, t - r.duration * static_cast<float>(cycle));
        r.flags = static_cast<std::uint16_t>(r.flags & ~AT_END);
        if (fire) Fire(tweeners, slot, r, ON_UPDATE);
        while (r.completedLoops < cycle) {
            ++r.completedLoops;
            if (fire) Fire(tweeners, slot, r, ON_STEP_COMPLETE);
        }
        // The loop above only counts up; this also lowers the count when the timeline runs
        // backward, so later cycles are reported again on the way forward.
        r.completedLoops = cycle;
        return true;
    }

    // --- sequences ------------------------------------------------------------------------

    static float TimelinePosition(const SequenceRecord& s, int cycle, float position) {
        // An odd Yoyo cycle reads the timeline from its end: 1 second into a 3 second sequence's
        // second cycle is instant 2. The sequence's own clock still runs upward.
        const bool backward = s.loopType == LoopType::Yoyo && (cycle & 1) != 0;
        return backward ? s.duration - position : position;
    }

    /// Plays the timeline from `a` to `b` (either direction). `inclusive` makes items at exactly
    /// `a` due too. False when the sequence died on the way (killed by a callback or a nested
    /// tween's target is gone).
    bool PlayTimeline(std::uint32_t slot, float a, float b, bool inclusive, bool fire) {
        SequenceRecord& s = sequences.At(slot);
        // Taken before anything runs, as callbacks from items and from nested tweens can both end
        // this sequence.
        const std::uint32_t generation = s.generation;
        const bool forward = b >= a;
        const std::size_t count = s.items.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Items are sorted by start, so going backward walks them from the last. Tweens that
            // write the same property are then undone in the reverse of the order they were
            // applied.
            const SequenceItem& item = s.items[forward ? k : count - 1 - k];
            const float from = item.start;
            const float to = item.start + item.duration;
            switch (item.kind) {
                case ItemKind::Interval:
                    break;
                // A step covers its end but not its beginning, so neighbouring steps do not both
                // run a callback. For one at 1.0, the step from 0.9 to 1.1 runs it and the next,
                // starting at 1.1, does not. The first step of a cycle has no earlier step to
                // cover its beginning, so `inclusive` lets items at exactly that instant run.
                case ItemKind::Callback: {
                    // Forward, an instant counts as passed once the clock has reached it, as the
                    // ends of tweens do.
                    const bool passed =
                        forward
                            ? (!Reached(a, from) || (inclusive && from == a)) && Reached(b, from)
                            : (from < a || (inclusive && from == a)) && from >= b;
                    if (passed && fire) {
                        const TweenCallback* outer = runningCallback;
                        runningCallback = &item.callback;
                        item.callback();
                        runningCallback = outer;
                        if (s.generation != generation) return false;
                    }
                    break;
                }
                case ItemKind::Tween: {
                    const TweenerRecord& nested = tweeners.At(item.tween);
                    if (forward) {
                        // Not reached yet, or left behind at its end by an earlier frame.
                        if (b < from || a > to) continue;
                        if (Reached(a, to) && (nested.flags & AT_END)) continue;
                    } else {
                        // Going back: only tweens that played, once the timeline is inside them.
                        if (!(nested.flags & STARTED) || a < from || b > to) continue;
                    }
                    // The clamp turns a step that passes over the whole tween into a visit to its
                    // end, or to its start when going back, so the tween is not left part-way. A
                    // nested target that is gone ends the entire sequence, without OnComplete.
                    if (!GotoNested(item.tween, std::clamp(b - from, 0.0f, item.duration), fire)) {
                        MarkDead(s);
                        return false;
                    }
                    if (s.generation != generation) return false;
                    break;
                }
            }
        }
        return true;
    }

    /// A Restart cycle begins: every tween that played goes back to its start value, last first.
    void Rewind(SequenceRecord& s) {
        // When several tweens animate the same property, the earliest one must write last, so that
        // its start value is the one left for the new cycle.
        for (std::size_t k = s.items.size(); k-- > 0;) {
            const SequenceItem& item = s.items[k];
            if (item.kind != ItemKind::Tween) continue;
            TweenerRecord& r = tweeners.At(item.tween);
            if (!(r.flags & STARTED)) continue;
            Render(r, 0, 0.0f);
            r.flags = static_cast<std::uint16_t>(r.flags & ~AT_END);
            r.completedLoops = 0;
        }
    }

    void AdvanceSequence(std::uint32_t slot, float scaled, float real) {
        SequenceRecord& s = sequences.At(slot);
        if ((s.flags & (ALIVE | PAUSED)) != ALIVE) return;
        float dt = (s.flags & REAL_TIME) ? real : scaled;
        if (dt <= 0.0f) return;
        if (TargetGone(s, *registry)) {
            MarkDead(s);
            return;
        }
        const std::uint32_t generation = s.generation;
        if (!(s.flags & STARTED)) {
            s.delayElapsed += dt;
            if (!Reached(s.delayElapsed, s.delay)) return;
            // Time beyond the delay goes to the timeline in the same frame, as for a single tween.
            dt = static_cast<float>(std::max(s.delayElapsed - static_cast<double>(s.delay), 0.0));
            s.flags |= STARTED;
            Fire(sequences, slot, s, ON_START);
            if (s.generation != generation) return;
        }
        float from = s.position;
        float to = AddStep(from, s.positionCarry, dt);
        // The frame is split at cycle ends. With duration 2, position 1.5 and a step of 1, the
        // timeline plays from 1.5 to 2, the cycle is counted, and the new one plays from 0 to 0.5.
        // `from` and `to` stay local until the frame is played out.
        while (Reached(to, s.duration)) {
            const int cycle = s.completedLoops;
            if (!PlayTimeline(slot, TimelinePosition(s, cycle, from),
                              TimelinePosition(s, cycle, s.duration), s.cycleStartPending, true))
                return;
            s.cycleStartPending = false;
            const bool last = !s.Finite() ? false : s.completedLoops + 1 >= s.LoopCount();
            // A sequence of zero length ends after one pass whatever its loop count. Subtracting a
            // duration of 0 would never bring `to` below the end, and the loop would not finish.
            if (last || s.duration <= 0.0f) {
                s.completedLoops = s.LoopCount();
                s.position = s.duration;
                Fire(sequences, slot, s, ON_UPDATE);
                if (s.generation != generation) return;
                Fire(sequences, slot, s, ON_STEP_COMPLETE);
                if (s.generation != generation) return;
                MarkDead(s);
                Fire(sequences, slot, s, ON_COMPLETE);
                return;
            }
            ++s.completedLoops;
            Fire(sequences, slot, s, ON_STEP_COMPLETE);
            if (s.generation != generation) return;
            to -= s.duration;
            if (to < 0.0f) to = s.positionCarry = 0.0f;
            from = 0.0f;
            // A Yoyo cycle begins where the last one stopped, so nothing needs resetting. Other
            // loop types jump back to instant 0, and their tweens must show their start values
            // again.
            if (s.loopType != LoopType::Yoyo) Rewind(s);
            s.cycleStartPending = true;
        }
        const int cycle = s.completedLoops;
        // Runs even if `to` is exactly 0 after a cycle change, because items at the new cycle's
        // first instant are still due then.
        if (!PlayTimeline(slot, TimelinePosition(s, cycle, from), TimelinePosition(s, cycle, to),
                          s.cycleStartPending, true))
            return;
        s.cycleStartPending = false;
        s.position = to;
        Fire(sequences, slot, s, ON_UPDATE);
    }

    /// Plays the rest of the timeline without its inner callbacks, then OnComplete.
    void CompleteSequence(std::uint32_t slot, SequenceRecord& s) {
        if (TargetGone(s, *registry)) {
            MarkDead(s);
            return;
        }
        const std::uint32_t generation = s.generation;
        if (!(s.flags & STARTED)) {
            s.flags |= STARTED;
            Fire(sequences, slot, s, ON_START);
            if (s.generation != generation) return;
        }
        const int cycle = s.completedLoops;
        // The cycles in between are not played one by one; the timeline goes straight from where
        // it is to where the last cycle would end. With an even number of Yoyo loops that is
        // instant 0, otherwise the full duration.
        const int lastCycle = s.Finite() ? s.LoopCount() - 1 : cycle;
        const bool endsBackward = s.loopType == LoopType::Yoyo && (lastCycle & 1) != 0;
        const float here = TimelinePosition(s, cycle, s.position);
        // False here means a nested target was gone. PlayTimeline has already ended the sequence,
        // so it finishes without OnUpdate or OnComplete.
        if (!PlayTimeline(slot, here, endsBackward ? 0.0f : s.duration, s.cycleStartPending, false))
            return;
        s.completedLoops = lastCycle + 1;
        s.position = s.duration;
        MarkDead(s);
        Fire(sequences, slot, s, ON_UPDATE);
        Fire(sequences, slot, s, ON_COMPLETE);
    }

    // --- recycling ------------------------------------------------------------------------

    void RecycleTweener(std::uint32_t slot) {
        TweenerRecord& r = tweeners.At(slot);
        // A delayed call has no accessor, so there is nothing to destroy. Clearing the callbacks
        // also lets go of whatever they captured, instead of holding it until the slot is used
        // again.
        if (r.ops) r.ops->destroy(*r.storage);
        r.ops = nullptr;
        r.write = nullptr;
        for (TweenCallback& callback : tweeners.CallbacksOf(slot).fn) callback = nullptr;
        r.flags = 0;
        r.callbackMask = 0;
        tweeners.Release(slot);
    }

    void RecycleSequence(std::uint32_t slot) {
        SequenceRecord& s = sequences.At(slot);
        // Compact walks top-level entries, so it never reaches nested tweens. Their slots are
        // given back here, together with their sequence.
        for (const SequenceItem& item : s.items) {
            if (item.kind != ItemKind::Tween) continue;
            TweenerRecord& nested = tweeners.At(item.tween);
            if (nested.Alive()) MarkDead(nested);
            RecycleTweener(item.tween);
        }
        s.items.clear();  // keeps its capacity for the next sequence in this slot
        for (TweenCallback& callback : sequences.CallbacksOf(slot).fn) callback = nullptr;
        s.flags = 0;
        s.callbackMask = 0;
        sequences.Release(slot);
    }

    /// After a pass: the entries made during it join the list, and ended ones leave it.
    void FinishPass() {
        // New entries join before the compaction, so one that was made and killed within the same
        // pass is recycled now too.
        for (const std::uint32_t entry : pending) active.Push(entry);
        pending.clear();
        Compact();
    }

    void Compact() {
        if (!anyEnded) return;
        anyEnded = false;
        // Survivors slide down over the gaps and keep their creation order: with entries A, B, C
        // and B ended, C moves from index 2 to 1. Slots are given back here and not at the moment
        // of ending, so none is reused while a pass or one of its callbacks still refers to it.
        std::size_t kept = 0;
        const std::size_t count = active.Size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t entry = active.Entry(i);
            // Dropped without recycling, because the tween lives on inside a sequence, which now
            // owns its slot.
            if (entry == REMOVED_ENTRY) continue;
            const bool isSequence = (entry & SEQUENCE_BIT) != 0;
            const std::uint32_t slot = entry & ~SEQUENCE_BIT;
            // A tween in the columns is alive: ending takes it out first.
            const bool alive = active.InColumns(i) || (isSequence ? sequences.At(slot).Alive()
                                                                  : tweeners.At(slot).Alive());
            if (!alive) {
                if (isSequence) {
                    RecycleSequence(slot);
                } else {
                    RecycleTweener(slot);
                }
                continue;
            }
            if (kept != i) {
                // The index kept in a column tween's record has to follow the move, or a later
                // TakeOutOfColumns would read another tween's clock.
                active.Move(i, kept);
                if (active.InColumns(kept))
                    tweeners.At(slot).activeIndex = static_cast<std::uint32_t>(kept);
            }
            ++kept;
        }
        active.Truncate(kept);
    }

    // --- lookup ---------------------------------------------------------------------------

    Common* Find(const TweenId& id) {
        if (id.sequence) return sequences.Find(id);
        return tweeners.Find(id);
    }
    const Common* Find(const TweenId& id) const { return const_cast<Pools*>(this)->Find(id); }

    /// Top-level entries whose target is `target`, as ids (callbacks may change the list while
    /// the caller acts on them).
    template <class Visit>
    void ForEachTopLevel(Visit&& visit) {
        // Visits each living entry, whatever its target; the visitor does the filtering. Tweens
        // inside a sequence are not visited, as they have no entry. Entries still waiting in
        // `pending` are included, so a callback can find tweens made earlier in the same pass.
        const std::size_t count = active.Size();
        for (std::size_t i = 0; i < count; ++i) VisitEntry(active.Entry(i), visit);
        const std::size_t made = pending.size();
        for (std::size_t i = 0; i < made; ++i) VisitEntry(pending[i], visit);
    }

    template <class Visit>
    void VisitEntry(std::uint32_t entry, Visit& visit) {
        if (entry == REMOVED_ENTRY) return;
        const bool isSequence = (entry & SEQUENCE_BIT) != 0;
        const std::uint32_t slot = entry & ~SEQUENCE_BIT;
        Common& record = isSequence ? static_cast<Common&>(sequences.At(slot))
                                    : static_cast<Common&>(tweeners.At(slot));
        if (!record.Alive()) return;
        visit(TweenId{slot, record.generation, isSequence}, record);
    }

    /// Where the entries of new tweens and sequences go.
    void AddEntry(std::uint32_t entry) {
        if (advancing) {
            pending.push_back(entry);
        } else {
            active.Push(entry);
        }
    }

    /// A tweener about to change through its handle: valid, and out of the columns.
    TweenerRecord* FindTweenerToChange(const TweenId& id) {
        if (id.sequence) return nullptr;
        TweenerRecord* r = tweeners.Find(id);
        // While a tween is in the columns they step it without its record, so a change to the
        // record alone could go unnoticed. The next general step offers it to the columns again
        // with its new settings.
        if (r) TakeOutOfColumns(*r);
        return r;
    }
    Common* FindToChange(const TweenId& id) {
        if (id.sequence) return sequences.Find(id);
        return FindTweenerToChange(id);
    }
};

// --- TweenSystem ---------------------------------------------------------------------------

TweenSystem::TweenSystem() : _pools(std::make_unique<Pools>()) {}
// Defined here, where Pools is a complete type, because destroying the owning pointer needs its
// definition.
TweenSystem::~TweenSystem() = default;

// The system is created and added to the engine on first use, so game code has no setup step.
TweenSystem& TweenSystem::Of(Engine& engine) {
    if (TweenSystem* system = engine.GetSystem<TweenSystem>()) return *system;
    return engine.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::SetCapacity(int tweeners, int sequences) {
    // Negative counts become 0, as a cast to unsigned would make them huge. Pools grow in whole
    // blocks, so asking for 300 tweeners gives 512 slots. The lists are sized for the sum because
    // tweens and sequences share them.
    const auto tweenerSlots = static_cast<std::uint32_t>(std::max(tweeners, 0));
    const auto sequenceSlots = static_cast<std::uint32_t>(std::max(sequences, 0));
    _pools->tweeners.Reserve(tweenerSlots);
    _pools->sequences.Reserve(sequenceSlots);
    _pools->active.Reserve(tweenerSlots + sequenceSlots);
    _pools->pending.reserve(tweenerSlots + sequenceSlots);
    _pools->killScratch.reserve(tweenerSlots + sequenceSlots);
}

TweenSystem::NewTweener TweenSystem::CreateTweener(const glm::vec4& end, float duration) {
    Pools& p = *_pools;
    const std::uint32_t slot = p.tweeners.Acquire();
    TweenerRecord& r = p.tweeners.At(slot);
    // The generation must survive the reset of the shared fields. Starting again at its initial
    // value could make an old handle to this slot match the new tween.
    const std::uint32_t generation = r.generation;
    static_cast<Common&>(r) = Common{};
    r.generation = generation;
    r.flags = ALIVE;
    // Negative durations count as 0. The inverse is stored for the plain step, which multiplies
    // instead of dividing.
    r.duration = std::max(duration, 0.0f);
    r.inverseDuration = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
    r.ease = DEFAULT_EASE;
    r.easeParameter = DefaultEaseParameter(DEFAULT_EASE);
    r.easePeriod = 0.0f;
    r.start = glm::vec4(0.0f);
    r.end = end;
    r.ops = nullptr;
    r.write = nullptr;
    p.AddEntry(slot);
    // Creation has two halves. The caller gets the accessor storage to fill, then FinishTweener
    // installs the operations that work on it; until then the record has none and would only keep
    // time.
    return {TweenId{slot, generation, false}, r.storage};
}

Tween TweenSystem::FinishTweener(TweenId id, const detail::AccessorOps* ops) {
    TweenerRecord& r = _pools->tweeners.At(id.slot);
    r.ops = ops;
    r.write = ops ? ops->write : nullptr;
    // Rotations need slerp, which the plain step does not do, so they are marked for the general
    // step from the beginning.
    if (ops && ops->isRotation) r.flags |= SPECIAL_VALUE;
    return Tween(this, id);
}

Tween TweenSystem::DelayedCall(float seconds, TweenCallback callback, bool realTime) {
    // The wait is the tween's duration, not its delay, so the call is simply OnComplete of a tween
    // that writes nothing. Killing it with `complete` therefore runs the callback early.
    const NewTweener created = CreateTweener(glm::vec4(0.0f), seconds);
    Tween tween = FinishTweener(created.id, nullptr);
    SetRealTime(created.id, realTime);
    SetCallback(created.id, ON_COMPLETE, std::move(callback));
    return tween;
}

Sequence TweenSystem::CreateSequence() {
    Pools& p = *_pools;
    const std::uint32_t slot = p.sequences.Acquire();
    SequenceRecord& s = p.sequences.At(slot);
    const std::uint32_t generation = s.generation;
    // This also sets the duration to 0; PlaceItem extends it as items are added.
    static_cast<Common&>(s) = Common{};
    s.generation = generation;
    s.flags = ALIVE;
    s.lastStart = 0.0f;
    s.cycleStartPending = true;
    s.items.clear();
    p.AddEntry(slot | SEQUENCE_BIT);
    return Sequence(this, TweenId{slot, generation, true});
}

void TweenSystem::Advance(float scaledDelta, float realDelta) {
    Pools& p = *_pools;
    WOBBLE_ASSERT(!p.advancing, "TweenSystem::Advance called from a tween callback");
    p.advancing = true;
    p.registry = &ObjectRegistry::Instance();
    // Fixed for the whole pass. Entries made meanwhile wait in `pending`, and ended ones keep
    // their place until FinishPass, so the indexes stay valid.
    const std::size_t count = p.active.Size();
    std::size_t i = 0;
    while (i < count) {
        if (p.active.InColumns(i)) {
            // A run steps neighbouring column tweens together and stops early at one that needs
            // the general step, for instance at its end. That one leaves the columns first,
            // because AdvanceTweener works from the record's position.
            const ActiveTweens::RunEnd run =
                p.active.StepRun(i, count, scaledDelta, realDelta, *p.registry);
            i = run.index;
            if (!run.general) continue;
            p.TakeOutOfColumns(p.tweeners.At(p.active.Entry(i)));
        }
        const std::uint32_t entry = p.active.Entry(i);
        if (entry == REMOVED_ENTRY) {
        } else if (entry & SEQUENCE_BIT) {
            p.AdvanceSequence(entry & ~SEQUENCE_BIT, scaledDelta, realDelta);
        } else {
            TweenerRecord& r = p.tweeners.At(entry);
            // False means nothing was changed, so the full step can start over with the same
            // deltas.
            if (!p.TryPlainStep(r, entry, scaledDelta, realDelta))
                p.AdvanceTweener(entry, scaledDelta, realDelta);
            p.TryIntoColumns(i, entry);
        }
        ++i;
    }
    p.advancing = false;
    p.FinishPass();
}

void TweenSystem::OnAnimationPhase(Engine&, float scaledDelta, float realDelta) {
    Advance(scaledDelta, realDelta);
}

int TweenSystem::Kill(const Ref<Object>& target, bool complete) {
    const ObjectId id = target.Id();
    // Without this a null target would match every tween that has no target.
    if (id.IsNull()) return 0;
    // The list borrows the pools' scratch room, so a kill allocates nothing; a kill from inside
    // a completion callback of this one finds it taken and makes its own.
    std::vector<TweenId> matches = std::move(_pools->killScratch);
    matches.clear();
    // Matches are collected before anything is killed, because completion callbacks may add or end
    // tweens. KillOne looks each id up again and ignores those that have ended in the meantime.
    _pools->ForEachTopLevel([&](TweenId tween, Common& record) {
        if (record.target == id) matches.push_back(tween);
    });
    for (const TweenId& tween : matches) KillOne(tween, complete);
    // Counted before the list is handed back, since moving it out may leave it empty.
    const int killed = static_cast<int>(matches.size());
    // A nested kill may have put its own list back already; the larger one is kept, so the room
    // already gained is not lost.
    if (matches.capacity() > _pools->killScratch.capacity())
        _pools->killScratch = std::move(matches);
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    std::vector<TweenId> all;
    // Tweens that completion callbacks create are not in this list and survive the call.
    _pools->ForEachTopLevel([&](TweenId tween, Common&) { all.push_back(tween); });
    for (const TweenId& tween : all) KillOne(tween, complete);
    return static_cast<int>(all.size());
}

int TweenSystem::Pause(const Ref<Object>& target) {
    int count = 0;
    const ObjectId id = target.Id();
    _pools->ForEachTopLevel([&](TweenId tween, Common& record) {
        if (id.IsNull() || record.target != id) return;
        // The columns keep their own clock and would go on stepping the tween, so it has to leave
        // them before it is paused.
        if (!tween.sequence) _pools->TakeOutOfColumns(static_cast<TweenerRecord&>(record));
        record.flags |= PAUSED;
        ++count;
    });
    return count;
}

int TweenSystem::Play(const Ref<Object>& target) {
    int count = 0;
    const ObjectId id = target.Id();
    _pools->ForEachTopLevel([&](TweenId, Common& record) {
        if (id.IsNull() || record.target != id) return;
        // No trip out of the columns is needed here, as both ways of pausing have already taken
        // the tween out.
        record.flags = static_cast<std::uint16_t>(record.flags & ~PAUSED);
        ++count;
    });
    return count;
}

bool TweenSystem::IsTweening(const Ref<Object>& target) const {
    const ObjectId id = target.Id();
    if (id.IsNull()) return false;
    bool found = false;
    _pools->ForEachTopLevel([&](TweenId, Common& record) { found = found || record.target == id; });
    return found;
}

// A sequence counts as one, whatever it holds, and paused entries count too.
int TweenSystem::ActiveCount() const {
    int count = 0;
    _pools->ForEachTopLevel([&](TweenId, Common&) { ++count; });
    return count;
}

// --- handle operations ---------------------------------------------------------------------

void TweenSystem::SetDelay(TweenId id, float seconds) {
    Common* record = _pools->Find(id);
    // Once started, the delay is already spent. For a nested tween it is part of the span fixed
    // when the item was placed, so changing it would put the tween out of step with the timeline.
    if (!record || (record->flags & (STARTED | NESTED))) return;
    record->delay = std::max(seconds, 0.0f);
}

void TweenSystem::SetLoops(TweenId id, int loops, LoopType type) {
    Common* record = _pools->FindToChange(id);
    if (!record || (record->flags & NESTED)) return;
    // Any negative count means endless, and 0 is raised to 1. Nested tweens are refused above
    // because their loop count is part of the span already placed.
    record->loops = loops < 0 ? INFINITE_LOOPS : std::max(loops, 1);
    record->loopType = type;
}

void TweenSystem::SetRealTime(TweenId id, bool realTime) {
    Common* record = _pools->FindToChange(id);
    if (!record) return;
    record->flags = realTime ? static_cast<std::uint16_t>(record->flags | REAL_TIME)
                             : static_cast<std::uint16_t>(record->flags & ~REAL_TIME);
}

void TweenSystem::SetTarget(TweenId id, const Ref<Object>& target) {
    Common* record = _pools->FindToChange(id);
    if (!record) return;
    record->target = target.Id();
    // The flag repeats what the id says, so that the plain step can test for a target within its
    // single mask.
    record->flags = target.Id().IsNull() ? static_cast<std::uint16_t>(record->flags & ~HAS_TARGET)
                                         : static_cast<std::uint16_t>(record->flags | HAS_TARGET);
}

void TweenSystem::SetCallback(TweenId id, int which, TweenCallback callback) {
    Pools& p = *_pools;
    Common* record = p.FindToChange(id);
    if (!record) return;
    Callbacks& callbacks =
        id.sequence ? p.sequences.CallbacksOf(id.slot) : p.tweeners.CallbacksOf(id.slot);
    TweenCallback& slot = callbacks.fn[static_cast<std::size_t>(which)];
    // Assigning over a running callback would destroy the captured state it is still using.
    WOBBLE_ASSERT(&slot != p.runningCallback, "a tween callback replaced itself while running");
    slot = std::move(callback);
    const auto bit = static_cast<std::uint8_t>(1u << which);
    // Fire trusts this bit alone, so it has to change along with the callback; setting an empty
    // callback clears it.
    record->callbackMask = slot ? static_cast<std::uint8_t>(record->callbackMask | bit)
                                : static_cast<std::uint8_t>(record->callbackMask & ~bit);
}

void TweenSystem::KillOne(TweenId id, bool complete) {
    Pools& p = *_pools;
    if (id.sequence) {
        SequenceRecord* s = p.sequences.Find(id);
        if (!s || (s->flags & NESTED)) return;
        if (complete) {
            p.CompleteSequence(id.slot, *s);
        } else {
            p.MarkDead(*s);
        }
        return;
    }
    TweenerRecord* r = p.FindTweenerToChange(id);
    if (!r || (r->flags & NESTED)) return;
    if (complete) {
        p.CompleteTweener(id.slot, *r);
    } else {
        p.MarkDead(*r);
    }
}

void TweenSystem::SetPaused(TweenId id, bool paused) {
    Common* record = _pools->FindToChange(id);
    if (!record || (record->flags & NESTED)) return;
    record->flags = paused ? static_cast<std::uint16_t>(record->flags | PAUSED)
                           : static_cast<std::uint16_t>(record->flags & ~PAUSED);
}

bool TweenSystem::IsActive(TweenId id) const {
    return _pools->Find(id) != nullptr;
}

bool TweenSystem::IsPlaying(TweenId id) const {
    const Common* record = _pools->Find(id);
    if (!record) return false;
    // A nested tween follows its sequence's clock, so the owner's pause state decides. The cast
    // holds because sequences are never nested.
    if (record->flags & NESTED) {
        const SequenceRecord& owner =
            _pools->sequences.At(static_cast<const TweenerRecord*>(record)->sequence);
        return owner.Alive() && !(owner.flags & PAUSED);
    }
    return !(record->flags & PAUSED);
}

int TweenSystem::CompletedLoops(TweenId id) const {
    const Common* record = _pools->Find(id);
    return record ? record->completedLoops : 0;
}

void TweenSystem::SetEase(TweenId id, Ease ease, float parameter, float period) {
    TweenerRecord* r = _pools->FindTweenerToChange(id);
    if (!r) return;
    r->ease = ease == Ease::Unset ? DEFAULT_EASE : ease;
    // NaN stands for "not given", since any ordinary number could be a real parameter. The default
    // is looked up after the ease has been settled, so it belongs to the curve in use.
    r->easeParameter = std::isnan(parameter) ? DefaultEaseParameter(r->ease) : parameter;
    r->easePeriod = period;
}

void TweenSystem::SetRelative(TweenId id, bool relative) {
    if (id.sequence) return;
    TweenerRecord* r = _pools->tweeners.Find(id);
    // Startup has already turned a relative end into an absolute one by then, so a later change
    // would have no meaning.
    if (!r || (r->flags & STARTED)) return;
    r->flags = relative ? static_cast<std::uint16_t>(r->flags | RELATIVE)
                        : static_cast<std::uint16_t>(r->flags & ~RELATIVE);
}

namespace {

void PlaceItem(SequenceRecord& s, SequenceItem item, int placement, float at) {
    switch (placement) {
        case APPEND:
            // Appending A (1 s) and B (2 s) places them at 0 and 1 and makes the duration 3.
            // Joining C then puts it at 1, beside B. Inserting D at 0.25 also moves the join
            // point, so the next Join starts at 0.25.
            item.start = s.duration;
            break;
        case JOIN:
            item.start = s.lastStart;
            break;
        default:
            item.start = std::max(at, 0.0f);
            break;
    }
    s.lastStart = item.start;
    // An item inserted past the end extends the timeline and leaves a gap before it; one that fits
    // inside changes nothing.
    s.duration = std::max(s.duration, item.start + item.duration);
    // The upper bound lies after items with the same start, so those keep the order in which they
    // were added and play in that order.
    const auto position = std::upper_bound(
        s.items.begin(), s.items.end(), item.start,
        [](float start, const SequenceItem& other) { return start < other.start; });
    s.items.insert(position, std::move(item));
}

}  // namespace

void TweenSystem::AddToSequence(TweenId sequence, int placement, float at, TweenId tween) {
    Pools& p = *_pools;
    SequenceRecord* s = p.sequences.Find(sequence);
    if (!s) return;
    WOBBLE_ASSERT(!(s->flags & STARTED), "a sequence cannot change once it has started");
    // Sequences are not accepted as items, so nesting is one level deep.
    TweenerRecord* r = tween.sequence ? nullptr : p.tweeners.Find(tween);
    if (!r) return;  // a tween that is already over adds nothing
    WOBBLE_ASSERT(!(r->flags & (NESTED | STARTED)),
                  "a tween joins one sequence only, before it has played on its own");
    if (r->flags & (NESTED | STARTED)) return;
    r->flags |= NESTED;
    r->sequence = sequence.slot;
    // Out of the top-level list; it was made moments ago, so it is near the end. An entry of
    // the list proper is only marked, so a pass that is walking the list skips no other.
    const auto made = std::find(p.pending.rbegin(), p.pending.rend(), tween.slot);
    if (made != p.pending.rend()) {
        // A reverse iterator points one element past the one it names, so the next one's base is
        // the element itself.
        p.pending.erase(std::next(made).base());
    } else {
        for (std::size_t i = p.active.Size(); i-- > 0;) {
            // A sequence's entry carries SEQUENCE_BIT, so a bare tweener slot cannot match one by
            // accident.
            if (p.active.Entry(i) != tween.slot) continue;
            p.active.Remove(i);
            p.anyEnded = true;
            break;
        }
    }
    // The span is fixed at this moment: a delay of 0.5 and 2 loops of 1 second take 2.5 seconds.
    // An endless tween counts as a single cycle, as it would otherwise have no length to place.
    PlaceItem(*s, SequenceItem{ItemKind::Tween, 0.0f, r->Span(), tween.slot, nullptr}, placement,
              at);
}

void TweenSystem::AddInterval(TweenId sequence, float seconds) {
    SequenceRecord* s = _pools->sequences.Find(sequence);
    if (!s) return;
    WOBBLE_ASSERT(!(s->flags & STARTED), "a sequence cannot change once it has started");
    // An interval does nothing when played. Its length extends the duration, so whatever is
    // appended next starts later.
    PlaceItem(*s, SequenceItem{ItemKind::Interval, 0.0f, std::max(seconds, 0.0f), 0, nullptr},
              APPEND, 0.0f);
}

void TweenSystem::AddCallback(TweenId sequence, int placement, float at, TweenCallback callback) {
    SequenceRecord* s = _pools->sequences.Find(sequence);
    if (!s) return;
    WOBBLE_ASSERT(!(s->flags & STARTED), "a sequence cannot change once it has started");
    // With no length of its own, a callback leaves the duration as it is unless it is inserted
    // past the end. An appended one sits exactly at the end of the timeline so far.
    PlaceItem(*s, SequenceItem{ItemKind::Callback, 0.0f, 0.0f, 0, std::move(callback)}, placement,
              at);
}

float TweenSystem::SequenceDuration(TweenId sequence) const {
    const SequenceRecord* s = _pools->sequences.Find(sequence);
    return s ? s->duration : 0.0f;
}

}  // namespace engine
