// Wobble engine — the records behind tween and sequence handles, inside the tween system only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/ObjectId.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/TweenCallback.h"

namespace engine::tween_detail {

/// An entry of the top-level list: a tweener slot, or a sequence slot with this bit set.
inline constexpr std::uint32_t SEQUENCE_BIT = 0x8000'0000u;
/// An entry that left the top-level list (a tween placed in a sequence); dropped when the list
/// is next compacted.
inline constexpr std::uint32_t REMOVED_ENTRY = 0xFFFF'FFFFu;

enum Flag : std::uint16_t {
    ALIVE = 1u << 0,
    PAUSED = 1u << 1,
    STARTED = 1u << 2,  ///< delay over, start value read
    NESTED = 1u << 3,   ///< driven by a sequence
    REAL_TIME = 1u << 4,
    RELATIVE = 1u << 5,
    AT_END = 1u << 6,  ///< nested: reached the end of its span
    HAS_TARGET = 1u << 7,
    /// Needs more than the plain per-frame step: a rotation, or Incremental cycles.
    SPECIAL_VALUE = 1u << 8,
    /// Stepped from the hot columns of the top-level list (ActiveTweens); while set, those
    /// columns hold its position, not the record.
    IN_COLUMNS = 1u << 9,
};

enum CallbackKind : int { ON_START = 0, ON_UPDATE, ON_STEP_COMPLETE, ON_COMPLETE, CALLBACK_KINDS };

enum Placement : int { APPEND = 0, JOIN, INSERT };

inline std::uint32_t NextGeneration(std::uint32_t generation) {
    return generation == UINT32_MAX ? 1u : generation + 1u;
}

/// `time + step`, with the rounding error of the sums so far kept in `carry` and given back
/// (compensated summation). A plain float sum of frame steps drifts by up to half an ulp a
/// frame (102 steps of 1/60 add up to 1.6999991); this one stays within an ulp of the exact sum
/// however many frames it runs, and costs float arithmetic only, so the column loops still
/// vectorise as they did. Both step paths use it, so they agree bit for bit.
inline float AddStep(float time, float& carry, float step) {
    const float corrected = step - carry;
    const float sum = time + corrected;
    carry = (sum - time) - corrected;
    return sum;
}

/// Whether a clock at `time` has reached `mark` (a duration, a delay, a timeline instant).
///
/// The step and the mark are floats, each up to half an ulp away from the decimal value the game
/// wrote, so even an exact sum of frames that add up to the mark (60 steps of 0.02 against 1.2)
/// can fall short of it by an ulp or two. Such a clock has reached it: otherwise the end slips a
/// whole frame late. The allowance, mark × 2⁻²¹ (four to eight ulps of the mark), is far below
/// any step a frame takes, so nothing ends a frame early. ReachMark(mark) is the least such time.
inline float ReachMark(float mark) {
    return mark - mark * 0x1p-21f;
}
inline bool Reached(float time, float mark) {
    return time >= ReachMark(mark);
}
inline bool Reached(double time, float mark) {
    const double at = static_cast<double>(mark);
    return time >= at - at * 0x1p-21;
}

/// What tweens and sequences share: identity, timing, loops, target.
struct Common {
    std::uint16_t flags = 0;
    std::uint8_t callbackMask = 0;  ///< bit per CallbackKind that is set
    LoopType loopType = LoopType::Restart;
    float position = 0.0f;       ///< time into the current cycle
    float positionCarry = 0.0f;  ///< AddStep's carry for `position`
    float duration = 0.0f;
    int completedLoops = 0;
    std::uint32_t generation = 1;
    float delay = 0.0f;
    double delayElapsed = 0.0;  ///< general step only, so exact enough in double
    int loops = 1;
    ObjectId target;

    bool Alive() const { return (flags & ALIVE) != 0; }
    bool Finite() const { return loops >= 0; }
    int LoopCount() const { return loops > 0 ? loops : 1; }
};

struct alignas(64) TweenerRecord : Common {
    float inverseDuration = 0.0f;
    Ease ease = DEFAULT_EASE;
    void (*write)(detail::AccessorStorage&,
                  const glm::vec4&) = nullptr;  ///< ops->write, kept close
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    /// The getter and setter, in the pool's accessor slot of this record (set when the pool
    /// grows): apart from the records, so the per-frame writes walk dense memory.
    detail::AccessorStorage* storage = nullptr;
    // Cold: read when a tween starts, ends or changes.
    const detail::AccessorOps* ops = nullptr;  ///< null for a delayed call
    float easeParameter = 0.0f;
    float easePeriod = 0.0f;
    std::uint32_t sequence = 0;     ///< owning sequence slot, when NESTED
    std::uint32_t activeIndex = 0;  ///< its place in the top-level list, when IN_COLUMNS

    /// Length of the part of a sequence's timeline this tween occupies.
    float Span() const { return delay + duration * static_cast<float>(LoopCount()); }
};

enum class ItemKind : std::uint8_t { Tween, Callback, Interval };

struct SequenceItem {
    ItemKind kind;
    float start;
    float duration;
    std::uint32_t tween;  ///< tweener slot, for ItemKind::Tween
    TweenCallback callback;
};

struct SequenceRecord : Common {
    float lastStart = 0.0f;           ///< where Join places the next item
    bool cycleStartPending = true;    ///< items at the cycle's first instant are still due
    std::vector<SequenceItem> items;  ///< sorted by start, stable
};

struct Callbacks {
    std::array<TweenCallback, CALLBACK_KINDS> fn;
};

}  // namespace engine::tween_detail
