// Wobble engine — a haptics service for tests: records every request.
#include "engine/services/TestHaptics.h"

#include <algorithm>

namespace engine {

// Answers a test's questions by scanning the recorded requests on each call, so the counts cannot
// disagree with the list. With Light played, Light refused and Heavy played, Light has two
// requests but one played, and two impacts played overall.
int TestHaptics::RequestCount(HapticImpact impact) const {
    return static_cast<int>(
        std::count_if(_requests.begin(), _requests.end(),
                      [impact](const Request& r) { return r.impact == impact; }));
}

int TestHaptics::PlayedCount(HapticImpact impact) const {
    return static_cast<int>(
        std::count_if(_requests.begin(), _requests.end(),
                      [impact](const Request& r) { return r.impact == impact && r.played; }));
}

int TestHaptics::PlayedCount() const {
    return static_cast<int>(std::count_if(_requests.begin(), _requests.end(),
                                          [](const Request& r) { return r.played; }));
}

// The switch keeps its state, so a disabled service stays disabled.
void TestHaptics::Clear() {
    _requests.clear();
    _enableChanges.clear();
    _stops = 0;
}

}  // namespace engine
