// Wobble — the level name the analytics progression events carry.
#include "game/jelly/AnalyticsLevelName.h"

#include "engine/core/TextFormat.h"

namespace tz::vesk::game {

std::string AnalyticsLevelName(int level) {
    return "Level" + engine::PaddedText(level, 5);
}

}  // namespace tz::vesk::game
