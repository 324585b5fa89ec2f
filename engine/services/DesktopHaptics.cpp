// Wobble engine — haptics on a desktop: logged, and felt where a rumble device exists.
#include "engine/services/DesktopHaptics.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

void DesktopHaptics::PlayImpact(HapticImpact impact) {
    if (!_enabled) return;
    // Composed on the stack: an impact in the middle of a run allocates nothing.
    const std::string_view word = HapticImpactWord(impact);
    char line[64];
    const int length = std::snprintf(line, sizeof(line), "Haptics: %.*s impact",
                                     static_cast<int>(word.size()), word.data());
    Log::Info(std::string_view(line, static_cast<std::size_t>(std::clamp(length, 0, 63))));
    if (_rumble) _rumble(impact);
}

void DesktopHaptics::StopPattern() {
    // Impacts are single pulses on a desktop: there is no pattern to cut short.
}

}  // namespace engine
