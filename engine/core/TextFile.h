// Wobble engine — reading a whole text file, for the loaders of data files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// The largest file any loader of data reads: 16 MiB, thirty times the whole shipped content
/// folder. A bigger file is refused before a byte of it is read, so a stray log or disk image
/// named like a level costs neither the time nor the memory of reading it.
inline constexpr std::uintmax_t kLargestDataFile = std::uintmax_t{16} << 20;

/// Reads the regular file at `path` into `text`, byte for byte. False when it is not a regular
/// file, cannot be opened or read, or is larger than kLargestDataFile; `text` is left as it was
/// then. `sizeError`, when given, receives a reason for the size refusal only (and is left
/// empty otherwise), so callers keep their own words for a missing file.
bool ReadTextFile(const std::filesystem::path& path, std::string& text,
                  std::string* sizeError = nullptr);

/// The reason ReadTextFile gives for a file of `bytes` bytes.
std::string FileTooLargeText(std::uintmax_t bytes);

/// True when `file` (which need not exist) stays inside `folder` once every symbolic link and
/// ".." on the way is resolved. A content folder may itself be a link; a link inside it that
/// leads out of it is how a document could read any file on the machine.
bool StaysInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace engine
