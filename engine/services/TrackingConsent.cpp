// Wobble engine — the tracking-consent service and the platform the game runs on.
#include "engine/services/TrackingConsent.h"

#include <charconv>

namespace engine {

// Turns version numbers into text and back, and names tracking statuses. Parse accepts one to four
// dot-separated numbers and writes `out` only on success: "14.5" gives 14, 5, 0, 0, while "14."
// fails because a digit must follow each dot.
bool Version::Parse(const std::string& text, Version& out) {
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        if (count == 4 || p == end || *p < '0' || *p > '9') return false;
        auto [next, ec] = std::from_chars(p, end, parts[count]);
        // Catches a part too large for an int.
        if (ec != std::errc{}) return false;
        ++count;
        p = next;
        if (p == end) break;
        if (*p != '.') return false;
        ++p;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string Version::ToString() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (build != 0 || revision != 0) text += "." + std::to_string(build);
    if (revision != 0) text += "." + std::to_string(revision);
    return text;
}

const char* TrackingStatusName(TrackingStatus status) {
    switch (status) {
        case TrackingStatus::NotDetermined:
            return "NotDetermined";
        case TrackingStatus::Restricted:
            return "Restricted";
        case TrackingStatus::Denied:
            return "Denied";
        case TrackingStatus::Authorized:
            return "Authorized";
    }
    return "NotDetermined";
}

}  // namespace engine
