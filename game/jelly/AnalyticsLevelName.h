// Wobble — the level name the analytics progression events carry.
#pragma once

#include <string>

namespace tz::vesk::game {

/// "Level" and the number zero-padded to five digits: 3 gives "Level00003", 123456 "Level123456",
/// -5 "Level-00005". The play button and the result screens name levels so.
std::string AnalyticsLevelName(int level);

}  // namespace tz::vesk::game
