// The headless host's standard output: one line per log entry, trace line and watched value.
#pragma once

#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
class Engine;
}

namespace app {

/// Writes "frame TAB level TAB message" lines; trace lines are "frame TAB trace TAB channel:
/// text". Entries logged before the first frame (while the first scene is built) carry frame 0.
/// Owns the log and trace sinks while it lives (which channels are on is the host's choice).
class FrameLog {
public:
    FrameLog(const engine::Engine& engine, std::FILE* out);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void WriteWatch(std::string_view expression, std::string_view value);

private:
    void Write(int frame, std::string_view level, std::string_view message);

    const engine::Engine& _engine;
    std::FILE* _out;
    engine::LogSink _previous;
    engine::TraceSink _previousTrace;
};

}  // namespace app
