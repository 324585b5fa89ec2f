// Wobble engine — haptics on a desktop: logged, and felt where a rumble device exists.
#include "engine/services/DesktopHaptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void DesktopHaptics::PlayImpact(HapticImpact impact) {
    if (!_enabled) return;
    Log::Info("Haptics: " + std::string(HapticImpactWord(impact)) + " impact");
    if (_rumble) _rumble(impact);
}

void DesktopHaptics::StopPattern() {
    // Impacts are single pulses on a desktop: there is no pattern to cut short.
}

}  // namespace engine
