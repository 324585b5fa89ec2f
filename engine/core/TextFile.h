// Wobble engine — reading a whole text file, for the loaders of data files.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Reads the regular file at `path` into `text`, byte for byte. False when it is not a regular
/// file or cannot be opened or read; `text` is left as it was then.
bool ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
