/*
 * Turns log entries, trace texts and watched values into tab-separated lines stamped with the
 * engine's current frame count. The constructor swaps its own sinks in and keeps the old ones for
 * the destructor to put back; the engine and stream are borrowed and must outlive the object.
 */
#include "app/src/FrameLog.h"

#include <string>

#include "engine/core/Engine.h"

namespace app {

FrameLog::FrameLog(const engine::Engine& engine, std::FILE* out) : _engine(engine), _out(out) {
    _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        Write(_engine.GetTime().frameCount, engine::LogLevelWord(level), message);
    });
    _previousTrace =
        engine::Trace::SetSink([this](engine::TraceChannel channel, std::string_view text) {
            std::string message(engine::TraceChannelName(channel));
            message += ": ";
            message += text;
            Write(_engine.GetTime().frameCount, "trace", message);
        });
}

FrameLog::~FrameLog() {
    std::fflush(_out);
    engine::Trace::SetSink(std::move(_previousTrace));
    engine::Log::SetSink(std::move(_previous));
}

void FrameLog::WriteWatch(std::string_view expression, std::string_view value) {
    std::string text(expression);
    text += '=';
    text += value;
    Write(_engine.GetTime().frameCount, "watch", text);
}

// Frame 12, level "watch" and message "hp=3" give "12 TAB watch TAB hp=3". Line breaks inside a
// message are written as they are.
void FrameLog::Write(int frame, std::string_view level, std::string_view message) {
    std::string line = std::to_string(frame);
    line += '\t';
    line += level;
    line += '\t';
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), _out);
}

}  // namespace app
