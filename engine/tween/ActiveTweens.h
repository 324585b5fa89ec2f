// Wobble engine — the tween system's top-level list, with hot columns for its plain tweens.
//
// Almost every tween in almost every frame takes the same step: playing, inside its cycle, no
// per-frame callback, a curve without shape parameters. Such a tween is "in columns": its timing,
// ends and accessor are copied into arrays parallel to the list (a struct of arrays), and a run
// of consecutive entries of the same kind (curve, value width, direction, clock, target or not,
// accessor type)
// is stepped in two passes, a chunk of entries at a time. The first, made for the run's curve and
// direction, steps every position in place and computes every value from the columns alone, with
// the curve inlined and no call. The second hands the values to the run writer of each accessor
// type (TweenAccessor.h), which calls the setters in a loop with the setter inlined; entries it
// does not reach go back to their positions before the step. So a frame's plain tweens cost no
// indirect call each, and they still move in the list's creation order however their kinds
// interleave. A run of one or two, common where kinds interleave, is stepped a tween at a time
// instead (its step, then its setter): the passes' setup costs more than such a run.
//
// Everything else (sequences, delays, per-frame callbacks, cycle ends, rotations, curves with
// shape parameters) takes the general step of TweenSystem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/ObjectId.h"
#include "engine/tween/TweenRecords.h"

namespace engine {
class ObjectRegistry;
}

namespace engine::tween_detail {

class ActiveTweens {
public:
    /// Where a run stopped: at `index`, which takes the general step when `general` (its cycle
    /// ends in this step, or its target is gone) and is a general entry or another run
    /// otherwise.
    struct RunEnd {
        std::size_t index;
        bool general;
    };

    /// Entries of a run stepped at a time: the columns the first pass writes for the second
    /// stay in the first-level cache between them.
    static constexpr std::size_t CHUNK = 512;
    /// Runs up to this long are stepped one tween at a time (step, then setter): the two passes
    /// cost more to set up than a tween of such a run costs to step.
    static constexpr std::size_t SHORT_RUN = 2;

    std::size_t Size() const { return _entries.size(); }
    std::uint32_t Entry(std::size_t i) const { return _entries[i]; }
    void Reserve(std::size_t count);

    /// Appends an entry that takes the general step.
    void Push(std::uint32_t entry);
    /// The entry leaves the list at the next compaction; until then it is skipped.
    void Remove(std::size_t i);

    /// True when the tween at `i` can be stepped from the columns; then its columns are filled
    /// from `record`, which must be the list's top-level tween at `i`.
    bool Promote(std::size_t i, TweenerRecord& record);
    /// A tween's position and its summation carry (AddStep).
    struct Clock {
        float time;
        float carry;
    };
    /// Back to the general step; returns its position, which the columns held. A tween of the
    /// chunk being written gets its new position once its setter has run, the old one before.
    Clock Demote(std::size_t i);
    bool InColumns(std::size_t i) const { return _kinds[i] != GENERAL; }

    /// Steps the run of same-kind entries from `i` (which must be in columns) by one frame.
    RunEnd StepRun(std::size_t i, std::size_t end, float scaledDelta, float realDelta,
                   const ObjectRegistry& registry);

    /// Keeps the entry at `from` at `to` (to <= from), columns included.
    void Move(std::size_t from, std::size_t to);
    void Truncate(std::size_t count);

private:
    static constexpr std::uint32_t GENERAL = 0;
    // A kind: the curve's Ease value in the low bits, then these.
    static constexpr std::uint32_t CURVE_BITS = 0x3F;
    static constexpr std::uint32_t VECTOR = 1u << 6;    ///< four floats, else one
    static constexpr std::uint32_t BACKWARD = 1u << 7;  ///< a Yoyo tween's way back
    static constexpr std::uint32_t REAL_CLOCK = 1u << 8;
    static constexpr std::uint32_t TARGETED = 1u << 9;
    /// The accessor type's number (AccessorTypeOf) above these bits, so a run is one type.
    static constexpr int TYPE_SHIFT = 16;
    static constexpr std::size_t MAX_ACCESSOR_TYPES = 0xFFFF;
    static constexpr std::size_t TYPICAL_ACCESSOR_TYPES = 32;  ///< room made by Reserve

    /// The number of an accessor type, counted in the order they are first seen; -1 when the
    /// kind has no room for another.
    int AccessorTypeOf(const detail::AccessorOps* ops);

    /// The end of the run of `kind` that starts at `i`.
    std::size_t RunEndFrom(std::size_t i, std::size_t end, std::uint32_t kind) const;
    template <Ease E, bool Vector, bool Backward>
    friend struct CurvePass;
    /// A first pass (Compute of one curve, width and direction); see ActiveTweenPasses.cpp.
    using Pass = std::size_t (*)(ActiveTweens&, std::size_t, std::size_t, float);
    static Pass PassFor(std::uint32_t kind);
    /// One tween's step from its columns (StepOne of one curve, width and direction).
    using SingleStep = bool (*)(ActiveTweens&, std::size_t, float, glm::vec4&);
    static SingleStep SingleStepFor(std::uint32_t kind);
    /// Steps the position of the tween at `i` in place and gives its value (one-float values in
    /// `value.x`, the rest zero), unless its cycle ends in this step: then nothing changes and
    /// this returns false.
    template <Ease E, bool Vector, bool Backward>
    bool StepOne(std::size_t i, float dt, glm::vec4& value);
    /// A short run, [i, end), one tween at a time, with the same stops as the two passes.
    RunEnd StepShortRun(std::size_t i, std::size_t end, std::uint32_t kind, float dt,
                        const ObjectRegistry& registry);
    /// The first pass over [i, end): steps the positions in place (the ones they had kept in
    /// `_previous`) and computes the values. Returns the first entry whose cycle ends in this
    /// step, or end.
    template <Ease E, bool Vector, bool Backward>
    std::size_t Compute(std::size_t i, std::size_t end, float dt);
    /// The second pass: the setters of [i, end). What they did not reach of [i, stepped), the
    /// entries the first pass stepped, goes back to its position before the step. Returns where
    /// it stopped.
    RunEnd Write(std::size_t i, std::size_t end, std::size_t stepped, std::uint32_t kind,
                 const ObjectRegistry& registry);

    std::vector<std::uint32_t> _entries;  ///< creation order
    std::vector<std::uint32_t> _kinds;
    // The columns; meaningful where the kind is not GENERAL.
    std::vector<float> _position;
    std::vector<float> _carry;     ///< AddStep's carry of `_position`
    std::vector<float> _previous;  ///< the position before this step, for the chunk being stepped
    std::vector<float> _previousCarry;
    std::vector<float> _reachAt;  ///< ReachMark of the duration: where the cycle ends
    std::vector<float> _inverseDuration;
    std::vector<float> _start;  ///< one-float values
    std::vector<float> _end;
    std::vector<float> _value;
    std::vector<float> _wave;        ///< the sine curves' library call, in and out
    std::vector<glm::vec4> _start4;  ///< four-float values
    std::vector<glm::vec4> _end4;
    std::vector<glm::vec4> _value4;
    std::vector<const detail::AccessorOps*> _ops;  ///< read once per run
    std::vector<const detail::AccessorOps*> _accessorTypes;
    std::vector<detail::AccessorStorage*> _storage;
    std::vector<ObjectId> _target;

    // The chunk being written: its positions have taken this step; entries up to `_writing`
    // have had their setters called (or are in the call) and keep it, those after it up to
    // `_steppedEnd` have not yet and still hold their position before it in `_previous`.
    std::size_t _lastType = 0;
    std::size_t _writing = 0;
    std::size_t _steppedEnd = 0;
    bool _inWrite = false;
};

}  // namespace engine::tween_detail
