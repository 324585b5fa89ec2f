// Wobble — the game's short sound effects, as requested on the bus and played by the sound manager.
#pragma once

#include "engine/core/EnumNames.h"

namespace tz::vesk::game {

enum class Sounds : int {
    Collect = 0,
    Press = 1,
    FailExplosion = 2,
    Hammer = 3,
    Success = 4,
    Diamond = 5,
};

}  // namespace tz::vesk::game

WOBBLE_ENUM_NAMES(tz::vesk::game::Sounds, {0, "Collect"}, {1, "Press"}, {2, "FailExplosion"},
                  {3, "Hammer"}, {4, "Success"}, {5, "Diamond"});
