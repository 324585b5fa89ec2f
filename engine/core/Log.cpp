// Wobble engine — the log: one sink, chosen by the application.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// The sink is set up on first use, so logging works even during static initialisation. Returning a
// reference lets SetSink replace it in place.
LogSink& CurrentSink() {
    static LogSink sink = &Log::ConsoleSink;
    return sink;
}

}  // namespace

std::string_view LogLevelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    CurrentSink()(level, message);
}

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    // An empty sink selects the console, so Write has a target to call.
    CurrentSink() = sink ? std::move(sink) : LogSink(&Log::ConsoleSink);
    return previous;
}

void Log::ConsoleSink(LogLevel level, std::string_view message) {
    const std::string_view word = LogLevelWord(level);
    // A string_view need not end in a null character, so the lengths are passed explicitly.
    std::fprintf(stdout, "%.*s\t%.*s\n", static_cast<int>(word.size()), word.data(),
                 static_cast<int>(message.size()), message.data());
}

// The sink holds `this`, so the capture must stay in place while installed. Messages are copied
// because the view may not outlive the call, and they do not reach the previous sink.
ScopedLogCapture::ScopedLogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        _entries.push_back({level, std::string(message)});
    });
}

// Captures must end in reverse order of creation, since each one puts back the sink it found.
ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(_previous));
}

bool ScopedLogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

bool ScopedLogCapture::Contains(std::string_view message) const {
    return Count(message) > 0;
}

// Counts whole-message matches at any level; part of a message does not match.
std::size_t ScopedLogCapture::Count(std::string_view message) const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.message == message; }));
}

}  // namespace engine
