// Wobble engine — the log: one sink, chosen by the application.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The word a log level is written as in the headless host's output: "info", "warning", "error".
std::string_view LogLevelWord(LogLevel level);

/// Receives every log entry. Entries are delivered synchronously on the logging thread.
using LogSink = std::function<void(LogLevel level, std::string_view message)>;

/// The engine log. The sink is process-wide because the log is reached from everywhere
/// (components, plain classes, static buses); the application installs it once at start-up,
/// tests swap it through `ScopedLogCapture`.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Installs `sink` and returns the previous one. An empty sink restores the console sink.
    static LogSink SetSink(LogSink sink);

    /// Writes "level<TAB>message" lines to standard output.
    static void ConsoleSink(LogLevel level, std::string_view message);
};

/// One captured log entry.
struct LogEntry {
    LogLevel level;
    std::string message;
    bool operator==(const LogEntry&) const = default;
};

/// Captures every entry logged during its lifetime, replacing the current sink; restores it on
/// destruction. Tests use it to assert on exact lines and to keep expected errors off the console.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(LogLevel level, std::string_view message) const;
    bool Contains(std::string_view message) const;
    std::size_t Count(std::string_view message) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    LogSink _previous;
};

}  // namespace engine
