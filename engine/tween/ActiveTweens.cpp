// Wobble engine — the top-level tween list and its column steps.
#include "engine/tween/ActiveTweens.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/ObjectRegistry.h"
#include "engine/tween/EaseCurves.h"

namespace engine::tween_detail {
namespace {

constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

/// The curve at progress `t` of a step inside the cycle, exactly as the general step eases it:
/// the polynomials it inlines take t as it comes; the others go through EvaluateEase's clamp
/// (t may round to 1 just before a cycle's end).
template <Ease E>
float CurveInside(float t) {
    if constexpr (E == Ease::Linear || E == Ease::OutQuad || E == Ease::InQuad ||
                  E == Ease::InCubic || E == Ease::OutCubic) {
        return curves::Fixed<E>(t);
    } else {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return curves::Fixed<E>(t);
    }
}

/// `mask` (all ones or all zeros) ? a : b, without a branch.
inline float Select(std::uint32_t mask, float a, float b) {
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) |
                                (std::bit_cast<std::uint32_t>(b) & ~mask));
}

inline std::uint32_t MaskOf(bool condition) {
    return condition ? ~0u : 0u;
}

// The value at `eased`, and the end exactly once the curve reaches 1, as the general step does.
// Chosen by bits because g++ turns a float ?: back into a branch, which stops the vectoriser.
inline float ValueAt(float eased, float from, float to) {
    return Select(MaskOf(eased == 1.0f), to, from + (to - from) * eased);
}
inline glm::vec4 ValueAt(float eased, const glm::vec4& from, const glm::vec4& to) {
    const std::uint32_t atEnd = MaskOf(eased == 1.0f);
    const glm::vec4 between = from + (to - from) * eased;
    glm::vec4 chosen;
    for (int c = 0; c < 4; ++c) chosen[c] = Select(atEnd, to[c], between[c]);
    return chosen;
}

// The first pass is built twice on x86-64 with g++, the second for processors with AVX2 (eight
// floats an instruction, not four), and the loader picks one. AVX2 without FMA does the same
// operations, so both give the general step's floats.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define WOBBLE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define WOBBLE_WIDE_VECTORS
#endif

/// A forward cycle plays the curve at t, the way back at 1 - t, as the general step does.
template <bool Backward>
inline float Progress(float position, float inverseDuration) {
    const float t = position * inverseDuration;
    if constexpr (Backward) {
        return 1.0f - t;
    } else {
        return t;
    }
}

/// The first pass's arithmetic, over columns that never overlap (hence restrict: the loops are
/// vectorised where the curve allows). True when some cycle ends in this step.
///
/// Positions advance in place, the ones they had kept in `previous`, and cycles end, as in the
/// general step (AddStep, Reached against the mark kept in `reachAt`); positions are never NaN
/// here (the clock is checked and durations are positive). The flag is a mask because g++
/// keeps a bool's |= as a branch.
template <Ease E, bool Vector, bool Backward>
WOBBLE_WIDE_VECTORS bool ComputeColumns(
    std::size_t i, std::size_t end, float dt, float* __restrict__ position,
    float* __restrict__ carry, float* __restrict__ previous, float* __restrict__ previousCarry,
    const float* __restrict__ reachAt, const float* __restrict__ inverse,
    const float* __restrict__ start, const float* __restrict__ finish,
    const glm::vec4* __restrict__ start4, const glm::vec4* __restrict__ finish4,
    float* __restrict__ value, glm::vec4* __restrict__ value4, float* __restrict__ wave) {
    std::uint32_t anyCycleEnds = 0;
    if constexpr (curves::IsSine(E)) {
        // The library call in a loop of its own; the arithmetic before and after vectorises.
        for (std::size_t k = i; k < end; ++k) {
            const float from = position[k];
            float c = carry[k];
            previous[k] = from;
            previousCarry[k] = c;
            const float p = AddStep(from, c, dt);
            position[k] = p;
            carry[k] = c;
            anyCycleEnds |= MaskOf(p >= reachAt[k]);
            wave[k] = curves::SineInner<E>(Progress<Backward>(p, inverse[k]));
        }
        // Unrolled: the call is most of this loop, its counting the rest.
#pragma GCC unroll 4
        for (std::size_t k = i; k < end; ++k) wave[k] = curves::SineWave<E>(wave[k]);
        for (std::size_t k = i; k < end; ++k) {
            const float t = Progress<Backward>(position[k], inverse[k]);
            // CurveInside's clamp, as selects.
            const float eased =
                Select(MaskOf(t <= 0.0f), 0.0f,
                       Select(MaskOf(t >= 1.0f), 1.0f, curves::SineOuter<E>(wave[k])));
            if constexpr (Vector) {
                value4[k] = ValueAt(eased, start4[k], finish4[k]);
            } else {
                value[k] = ValueAt(eased, start[k], finish[k]);
            }
        }
    } else {
        for (std::size_t k = i; k < end; ++k) {
            const float from = position[k];
            float c = carry[k];
            previous[k] = from;
            previousCarry[k] = c;
            const float p = AddStep(from, c, dt);
            position[k] = p;
            carry[k] = c;
            anyCycleEnds |= MaskOf(p >= reachAt[k]);
            const float eased = CurveInside<E>(Progress<Backward>(p, inverse[k]));
            if constexpr (Vector) {
                value4[k] = ValueAt(eased, start4[k], finish4[k]);
            } else {
                value[k] = ValueAt(eased, start[k], finish[k]);
            }
        }
    }
    return anyCycleEnds != 0;
}

}  // namespace

/// The first pass of one curve, reached through a table by the run's kind: one indirect call
/// per run, none per tween.
template <Ease E, bool Vector, bool Backward>
struct CurvePass {
    static std::size_t Run(ActiveTweens& list, std::size_t i, std::size_t end, float dt) {
        return list.Compute<E, Vector, Backward>(i, end, dt);
    }
};

namespace {

using CurveFunction = std::size_t (*)(ActiveTweens&, std::size_t, std::size_t, float);

// Curves with shape parameters never run from the columns (Promote refuses them); their cells
// name the linear pass only because the formulas cannot be instantiated for them.
template <Ease E>
constexpr Ease Runnable() {
    return curves::IsFixed(E) ? E : Ease::Linear;
}

template <bool Vector, bool Backward, int... E>
constexpr std::array<CurveFunction, EASE_COUNT> MakeTable(std::integer_sequence<int, E...>) {
    return {&CurvePass<Runnable<static_cast<Ease>(E)>(), Vector, Backward>::Run...};
}

template <bool Vector, bool Backward>
constexpr auto PASSES = MakeTable<Vector, Backward>(std::make_integer_sequence<int, EASE_COUNT>{});

}  // namespace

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
    const auto curve = static_cast<std::size_t>(kind & CURVE_BITS);
    const bool vector = (kind & VECTOR) != 0;
    const bool backward = (kind & BACKWARD) != 0;
    const CurveFunction pass =
        (vector ? (backward ? PASSES<true, true> : PASSES<true, false>)
                : (backward ? PASSES<false, true> : PASSES<false, false>))[curve];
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

template <Ease E, bool Vector, bool Backward>
std::size_t ActiveTweens::Compute(std::size_t i, std::size_t end, float dt) {
    const bool anyCycleEnds = ComputeColumns<E, Vector, Backward>(
        i, end, dt, _position.data(), _carry.data(), _previous.data(), _previousCarry.data(),
        _reachAt.data(), _inverseDuration.data(), _start.data(), _end.data(), _start4.data(),
        _end4.data(), _value.data(), _value4.data(), _wave.data());
    if (!anyCycleEnds) return end;
    for (std::size_t k = i; k < end; ++k)
        if (_position[k] >= _reachAt[k]) return k;
    return end;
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
