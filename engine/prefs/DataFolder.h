// Wobble engine — where the player's data lives on a desktop.
#pragma once

#include <filesystem>

namespace engine {

/// $XDG_DATA_HOME/wobble, or ~/.local/share/wobble when XDG_DATA_HOME is unset, empty or not
/// absolute (as the XDG base directory rules say). Not created here: saving creates it.
std::filesystem::path DefaultDataFolder();

}  // namespace engine
