// Wobble engine — the top-level tween list, its columns and the column step around its passes.
#include "engine/tween/ActiveTweens.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/ObjectRegistry.h"
#include "engine/tween/EaseCurves.h"

namespace engine::tween_detail {

void ActiveTweens::Reserve(std::size_t count) {
    _entries.reserve(count);
    _kinds.reserve(count);
    _position.reserve(count);
    _carry.reserve(count);
    _previous.reserve(count);
    _previousCarry.reserve(count);
    _reachAt.reserve(count);
    _inverseDuration.reserve(count);
    _start.reserve(count);
    _end.reserve(count);
    _value.reserve(count);
    _wave.reserve(count);
    _start4.reserve(count);
    _end4.reserve(count);
    _value4.reserve(count);
    _ops.reserve(count);
    _storage.reserve(count);
    _target.reserve(count);
    // The accessor types a game tweens are a handful; the first tween of each may start mid-run.
    _accessorTypes.reserve(TYPICAL_ACCESSOR_TYPES);
}

void ActiveTweens::Push(std::uint32_t entry) {
    _entries.push_back(entry);
    _kinds.push_back(GENERAL);
    _position.push_back(0.0f);
    _carry.push_back(0.0f);
    _previous.push_back(0.0f);
    _previousCarry.push_back(0.0f);
    _reachAt.push_back(0.0f);
    _inverseDuration.push_back(0.0f);
    _start.push_back(0.0f);
    _end.push_back(0.0f);
    _value.push_back(0.0f);
    _wave.push_back(0.0f);
    _start4.emplace_back(0.0f);
    _end4.emplace_back(0.0f);
    _value4.emplace_back(0.0f);
    _ops.push_back(nullptr);
    _storage.push_back(nullptr);
    _target.emplace_back();
}

void ActiveTweens::Remove(std::size_t i) {
    _entries[i] = REMOVED_ENTRY;
    _kinds[i] = GENERAL;
}

bool ActiveTweens::Promote(std::size_t i, TweenerRecord& r) {
    constexpr std::uint16_t MASK = ALIVE | PAUSED | STARTED | NESTED | SPECIAL_VALUE | IN_COLUMNS;
    if ((r.flags & MASK) != (ALIVE | STARTED)) return false;
    if (!r.ops || (r.callbackMask & (1u << ON_UPDATE)) != 0) return false;
    if (!curves::IsFixed(r.ease) || !(r.duration > 0.0f)) return false;
    const int type = AccessorTypeOf(r.ops);
    if (type < 0) return false;
    auto kind =
        static_cast<std::uint32_t>(r.ease) | (static_cast<std::uint32_t>(type) << TYPE_SHIFT);
    if (r.ops->isScalar) {
        _start[i] = r.start.x;
        _end[i] = r.end.x;
    } else {
        kind |= VECTOR;
        _start4[i] = r.start;
        _end4[i] = r.end;
    }
    if (r.loopType == LoopType::Yoyo && (r.completedLoops & 1) != 0) kind |= BACKWARD;
    if (r.flags & REAL_TIME) kind |= REAL_CLOCK;
    if (r.flags & HAS_TARGET) kind |= TARGETED;
    _kinds[i] = kind;
    _position[i] = r.position;
    _carry[i] = r.positionCarry;
    _reachAt[i] = ReachMark(r.duration);
    _inverseDuration[i] = r.inverseDuration;
    _ops[i] = r.ops;
    _storage[i] = r.storage;
    _target[i] = r.target;
    return true;
}

ActiveTweens::Clock ActiveTweens::Demote(std::size_t i) {
    _kinds[i] = GENERAL;
    if (_inWrite && i > _writing && i < _steppedEnd) return {_previous[i], _previousCarry[i]};
    return {_position[i], _carry[i]};
}

int ActiveTweens::AccessorTypeOf(const detail::AccessorOps* ops) {
    // A handful of types in a game, and the tweens of a type mostly come in a row: the last one
    // found first, then a short scan. A new type is the only time this grows its list.
    const std::size_t known = _accessorTypes.size();
    if (_lastType < known && _accessorTypes[_lastType] == ops) return static_cast<int>(_lastType);
    for (std::size_t t = 0; t < known; ++t) {
        if (_accessorTypes[t] != ops) continue;
        _lastType = t;
        return static_cast<int>(t);
    }
    if (known >= MAX_ACCESSOR_TYPES) return -1;
    _accessorTypes.push_back(ops);
    _lastType = known;
    return static_cast<int>(known);
}

std::size_t ActiveTweens::RunEndFrom(std::size_t i, std::size_t end, std::uint32_t kind) const {
    // Sixteen kinds at a time, compared as four vectors without a branch: most runs are long
    // (every tween of a kind made in a row). g++ leaves a plain loop of this scalar.
    using Kinds = std::uint32_t __attribute__((vector_size(16)));
    constexpr std::size_t LANES = sizeof(Kinds) / sizeof(std::uint32_t);
    const std::uint32_t* const kinds = _kinds.data();
    const Kinds wanted = {kind, kind, kind, kind};
    std::size_t k = i + 1;
    for (; k + 4 * LANES <= end; k += 4 * LANES) {
        Kinds block[4];
        std::memcpy(block, kinds + k, sizeof block);
        const Kinds differ =
            (block[0] ^ wanted) | (block[1] ^ wanted) | (block[2] ^ wanted) | (block[3] ^ wanted);
        std::uint64_t halves[2];
        std::memcpy(halves, &differ, sizeof halves);
        if ((halves[0] | halves[1]) != 0) break;
    }
    while (k < end && kinds[k] == kind) ++k;
    return k;
}

ActiveTweens::RunEnd ActiveTweens::StepRun(std::size_t i, std::size_t end, float scaledDelta,
                                           float realDelta, const ObjectRegistry& registry) {
    const std::uint32_t kind = _kinds[i];
    const float dt = (kind & REAL_CLOCK) ? realDelta : scaledDelta;
    // A stopped clock holds every tween of the run where it is, as the general step would.
    if (dt <= 0.0f) return {RunEndFrom(i, end, kind), false};
    if (!(dt > 0.0f)) return {i, true};  // not a number: the general step decides
    // Most kinds interleave in creation order, so many runs are one or two tweens long.
    const std::size_t probeEnd = std::min(i + SHORT_RUN + 1, end);
    const std::size_t shortEnd = RunEndFrom(i, probeEnd, kind);
    if (shortEnd < probeEnd || shortEnd == end)
        return StepShortRun(i, shortEnd, kind, dt, registry);
    const Pass pass = PassFor(kind);
    // Both passes a chunk at a time, so that the columns the first pass writes for the second
    // are still in the nearest cache when it reads them. A later chunk is computed after the
    // setters of the earlier ones have run; that changes nothing, because a tween that a setter
    // changes leaves the columns (its kind is no longer the run's) and the writer stops at it.
    std::size_t from = i;
    for (;;) {
        const std::size_t chunkEnd = RunEndFrom(from, std::min(from + CHUNK, end), kind);
        const std::size_t cycleEnd = pass(*this, from, chunkEnd, dt);
        const RunEnd stop = Write(from, cycleEnd, chunkEnd, kind, registry);
        if (stop.index != cycleEnd) return stop;
        if (cycleEnd < chunkEnd) return {cycleEnd, true};
        if (chunkEnd == end || _kinds[chunkEnd] != kind) return {chunkEnd, false};
        from = chunkEnd;
    }
}

ActiveTweens::RunEnd ActiveTweens::StepShortRun(std::size_t i, std::size_t end, std::uint32_t kind,
                                                float dt, const ObjectRegistry& registry) {
    // Each tween is stepped just before its setter runs, so no other tween of the run holds a
    // step its setter has not had yet and nothing needs putting back. A setter that kills,
    // pauses or changes a later tween of the run takes it out of the run's kind.
    const SingleStep step = SingleStepFor(kind);
    const bool targeted = (kind & TARGETED) != 0;
    for (std::size_t k = i; k < end; ++k) {
        if (_kinds[k] != kind) return {k, false};
        if (targeted && registry.Resolve(_target[k]) == nullptr) return {k, true};
        glm::vec4 value;
        if (!step(*this, k, dt, value)) return {k, true};
        _ops[k]->write(*_storage[k], value);
    }
    return {end, false};
}

ActiveTweens::RunEnd ActiveTweens::Write(std::size_t i, std::size_t end, std::size_t stepped,
                                         std::uint32_t kind, const ObjectRegistry& registry) {
    std::size_t stop = i;
    if (i < end) {
        const bool targeted = (kind & TARGETED) != 0;
        _writing = i;
        _steppedEnd = stepped;
        _inWrite = true;
        const detail::WriteRun run{
            .storage = &_storage[i],
            .scalars = &_value[i],
            .vectors = &_value4[i],
            .kinds = &_kinds[i],
            .kind = kind,
            .targets = targeted ? &_target[i] : nullptr,
            .registry = &registry,
            .first = i,
            .count = end - i,
            .writing = &_writing,
        };
        // Every tween of the run has the first one's accessor type: the type is part of the kind.
        stop = i + _ops[i]->writeRun(run);
        _inWrite = false;
    }
    // What was not written did not take this step.
    for (std::size_t k = stop; k < stepped; ++k) {
        _position[k] = _previous[k];
        _carry[k] = _previousCarry[k];
    }
    // Stopped early: by a setter that killed, paused or changed a later tween of the run (its
    // kind is no longer the run's), or at a tween whose target is gone.
    if (stop == end || _kinds[stop] != kind) return {stop, false};
    return {stop, true};
}

void ActiveTweens::Move(std::size_t from, std::size_t to) {
    _entries[to] = _entries[from];
    _kinds[to] = _kinds[from];
    _position[to] = _position[from];
    _carry[to] = _carry[from];
    _reachAt[to] = _reachAt[from];
    _inverseDuration[to] = _inverseDuration[from];
    _start[to] = _start[from];
    _end[to] = _end[from];
    _start4[to] = _start4[from];
    _end4[to] = _end4[from];
    _ops[to] = _ops[from];
    _storage[to] = _storage[from];
    _target[to] = _target[from];
}

void ActiveTweens::Truncate(std::size_t count) {
    _entries.resize(count);
    _kinds.resize(count);
    _position.resize(count);
    _carry.resize(count);
    _previous.resize(count);
    _previousCarry.resize(count);
    _reachAt.resize(count);
    _inverseDuration.resize(count);
    _start.resize(count);
    _end.resize(count);
    _value.resize(count);
    _wave.resize(count);
    _start4.resize(count);
    _end4.resize(count);
    _value4.resize(count);
    _ops.resize(count);
    _storage.resize(count);
    _target.resize(count);
}

}  // namespace engine::tween_detail
