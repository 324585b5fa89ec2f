// Wobble engine — the first pass of the column step: one loop per curve, value width and
// direction, reached through a table by the run's kind.
//
// Apart from the list's upkeep (ActiveTweens.cpp): these are many large instantiations, and in the
// same unit they left the small operations run for every tween made or ended (Push, Truncate)
// outside g++'s inlining budget.
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "engine/tween/ActiveTweens.h"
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
    static bool StepOne(ActiveTweens& list, std::size_t i, float dt, glm::vec4& value) {
        return list.StepOne<E, Vector, Backward>(i, dt, value);
    }
};

namespace {

using CurveFunction = std::size_t (*)(ActiveTweens&, std::size_t, std::size_t, float);
using SingleFunction = bool (*)(ActiveTweens&, std::size_t, float, glm::vec4&);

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

template <bool Vector, bool Backward, int... E>
constexpr std::array<SingleFunction, EASE_COUNT> MakeSingleTable(std::integer_sequence<int, E...>) {
    return {&CurvePass<Runnable<static_cast<Ease>(E)>(), Vector, Backward>::StepOne...};
}

template <bool Vector, bool Backward>
constexpr auto SINGLE_STEPS =
    MakeSingleTable<Vector, Backward>(std::make_integer_sequence<int, EASE_COUNT>{});

}  // namespace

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

template <Ease E, bool Vector, bool Backward>
bool ActiveTweens::StepOne(std::size_t i, float dt, glm::vec4& value) {
    // The first pass's arithmetic for one tween, in the same order, so the floats are the same.
    float carry = _carry[i];
    const float p = AddStep(_position[i], carry, dt);
    if (p >= _reachAt[i]) return false;
    _position[i] = p;
    _carry[i] = carry;
    const float eased = CurveInside<E>(Progress<Backward>(p, _inverseDuration[i]));
    if constexpr (Vector) {
        value = ValueAt(eased, _start4[i], _end4[i]);
    } else {
        value = glm::vec4(ValueAt(eased, _start[i], _end[i]), 0.0f, 0.0f, 0.0f);
    }
    return true;
}

ActiveTweens::SingleStep ActiveTweens::SingleStepFor(std::uint32_t kind) {
    const auto curve = static_cast<std::size_t>(kind & CURVE_BITS);
    const bool backward = (kind & BACKWARD) != 0;
    if (kind & VECTOR) {
        return (backward ? SINGLE_STEPS<true, true> : SINGLE_STEPS<true, false>)[curve];
    }
    return (backward ? SINGLE_STEPS<false, true> : SINGLE_STEPS<false, false>)[curve];
}

ActiveTweens::Pass ActiveTweens::PassFor(std::uint32_t kind) {
    const auto curve = static_cast<std::size_t>(kind & CURVE_BITS);
    const bool backward = (kind & BACKWARD) != 0;
    if (kind & VECTOR) return (backward ? PASSES<true, true> : PASSES<true, false>)[curve];
    return (backward ? PASSES<false, true> : PASSES<false, false>)[curve];
}

}  // namespace engine::tween_detail
