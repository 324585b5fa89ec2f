// Wobble engine — tuning of the input system, loaded from content/config/input.json.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/SceneSource.h"

namespace engine {

struct InputSettings {
    /// "Mouse X" and "Mouse Y" are the mouse movement of the frame in pixels times this.
    float mouseAxisSensitivity = 0.1f;
    /// When set, the primary mouse button also drives a finger (index kMouseFingerIndex), so
    /// touch-only code can be tried with a mouse.
    bool simulateFingerFromMouse = false;
};

/// Reads settings from JSON text: an object with any of the keys above (any other key, an empty
/// file or anything but an object is an error); absent keys keep the values `settings` has. On
/// failure `settings` is unchanged and `error` names `file`, the JSON pointer of the fault and what
/// was expected.
[[nodiscard]] bool ParseInputSettings(std::string_view text, std::string_view file,
                                      InputSettings& settings, LoadError& error);
/// Same, from a file.
[[nodiscard]] bool LoadInputSettings(const std::filesystem::path& file, InputSettings& settings,
                                     LoadError& error);
/// Same, naming the file `fileName` in messages (its content path, "config/input.json").
[[nodiscard]] bool LoadInputSettings(const std::filesystem::path& file, std::string_view fileName,
                                     InputSettings& settings, LoadError& error);

}  // namespace engine
