// Wobble engine — what a looping tween does at the end of each cycle.
#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// How a tween with several loops plays each cycle after the first.
enum class LoopType : int {
    /// Every cycle plays from the start value to the end value again.
    Restart = 0,
    /// Cycles alternate direction: forward, then backward along the same curve in reverse time.
    Yoyo,
    /// Every cycle starts where the previous one ended and adds the same change again.
    /// Sequences play Incremental loops as Restart.
    Incremental,
};

/// Loop count that never ends.
inline constexpr int INFINITE_LOOPS = -1;

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::LoopType, {0, "Restart"}, {1, "Yoyo"}, {2, "Incremental"});
