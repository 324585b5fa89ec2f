// Wobble engine — scripted pointer input for the headless host (`--input FILE`).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/SceneSource.h"
#include "engine/input/PointerEvent.h"

namespace engine {

/// One event of a script and the frame whose input phase applies it (the first frame is 1).
struct ScriptedEvent {
    int frame = 1;
    PointerEvent event;
};

/// A validated script: the screen size and the events in the order they are applied (by frame,
/// file order within a frame). The format is described in docs/input-script.md.
struct InputScript {
    glm::ivec2 screen{0};
    std::vector<ScriptedEvent> events;
    /// Each frame's time step in seconds, frame 1 first (a recorded run); empty: the host's
    /// fixed step. A host plays as many frames as there are steps.
    std::vector<float> steps;

    /// The frame of the last event; 0 for a script without events.
    int LastFrame() const { return events.empty() ? 0 : events.back().frame; }
};

/// Parses and validates a script. On failure `error` names `file`, the JSON pointer of the
/// first fault and what was expected, and `script` is unchanged.
[[nodiscard]] bool ParseInputScript(std::string_view text, std::string_view file,
                                    InputScript& script, LoadError& error);
/// The script as the text of a file that ParseInputScript reads back the same: events one a
/// line, runs of equal steps as [count, seconds].
std::string InputScriptText(const InputScript& script);

/// Same, from a file.
[[nodiscard]] bool LoadInputScript(const std::filesystem::path& file, InputScript& script,
                                   LoadError& error);

}  // namespace engine
