// Records the GL calls a renderer makes, with no context behind them, so the renderer's own
// CPU work can be measured and its draw calls counted on a machine without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace bench {

/// One recorded call: which entry point, and for draws how much they asked for.
struct GlCall {
    std::uint16_t function = 0;  ///< index into GlCallRecorder::FunctionName
    std::int32_t count = 0;      ///< vertices or indices of a draw
    std::int32_t instances = 0;  ///< instances of a draw (1 for a plain one)
};

/// While one exists, every GL entry point the renderer uses is a recording stand-in: calls
/// are appended to a list, object names and uniform locations are made up, every status query
/// answers success and the context reads as "OpenGL ES 3.2". Drawing does nothing. The real
/// entry points come back when it goes. One at a time, on the thread that renders.
class GlCallRecorder {
public:
    GlCallRecorder();
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    /// Forgets the calls recorded so far (the list keeps its memory).
    void Clear();
    const std::vector<GlCall>& Calls() const;
    /// glDrawArrays, glDrawElements and their instanced forms since the last Clear.
    int DrawCalls() const;
    /// Of the draws since the last Clear, the instances they drew in all.
    int DrawnInstances() const;
    static std::string_view FunctionName(std::uint16_t function);

    struct Recording;  ///< what the stand-in entry points write to (in the source file)

private:
    std::unique_ptr<Recording> _recording;
};

}  // namespace bench
