// Wobble engine — analytics on a desktop: one JSON line per event in the data folder.
#include "engine/services/DesktopAnalytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace engine {

// Turns each analytics event into one line of JSON and appends it to a file. The send methods
// build only the event's own fields, quoting text through JsonQuoted, and Append adds the braces,
// time and sequence number before writing. Text that skipped the quoting could break its line for
// a reader.
std::string JsonQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

// An empty clock falls back to UtcNow, so `_clock` can always be called.
DesktopAnalytics::DesktopAnalytics(std::filesystem::path dataFolder, Clock clock)
    : _file(std::move(dataFolder) / FILE_NAME), _clock(clock ? std::move(clock) : Clock(&UtcNow)) {}

std::string DesktopAnalytics::UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void DesktopAnalytics::Initialize() {
    // Repeated calls write no second initialize line.
    if (_initialized) return;
    _initialized = true;
    Append("\"event\":\"initialize\"");
}

void DesktopAnalytics::SendProgression(ProgressionStatus status, std::string_view progression) {
    Append("\"event\":\"progression\",\"status\":" + JsonQuoted(ProgressionStatusName(status)) +
           ",\"progression\":" + JsonQuoted(progression));
}

void DesktopAnalytics::SendDesign(std::string_view eventName, float value) {
    // JSON has no NaN or infinity; such a value is sent as null rather than breaking the line.
    const std::string number = std::isfinite(value) ? ToText(value) : "null";
    Append("\"event\":\"design\",\"name\":" + JsonQuoted(eventName) + ",\"value\":" + number);
}

void DesktopAnalytics::Append(const std::string& fields) {
    // The number goes up even if the write then fails, so a gap in `seq` shows where lines were
    // lost.
    const std::string line = "{\"time\":" + JsonQuoted(_clock()) +
                             ",\"seq\":" + std::to_string(++_sequence) + "," + fields + "}\n";
    // With an error code create_directories reports failure without throwing; a missing folder
    // then shows up as a failed open below.
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    out << line;
    // Flushed before the check, because a full disk may only be noticed when the buffer is written
    // out.
    out.flush();
    if (!out && !_warned) {
        _warned = true;
        Log::Warning("Analytics: cannot write " + _file.string());
    }
}

}  // namespace engine
