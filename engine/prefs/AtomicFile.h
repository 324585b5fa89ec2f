// Wobble engine — replacing a small file so that no reader ever sees it empty or half written.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes `text` to a temporary file beside `file`, flushes it to the disk and renames it over
/// `file`. Rename is atomic, so any reader, in this process or another, sees the old whole file
/// or the new whole file, and a crash leaves one of the two.
///
/// The temporary is "<file name>.tmp-<pid>-<sequence>-<16 hex digits of randomness>", created
/// exclusively: two processes saving the same file at the same moment (two games on one data
/// folder) each write their own, so neither can rename the other's half-written one into place.
/// The last rename wins. `sequence` tells apart the saves of one process (a counter the caller
/// keeps). On failure returns false with the reason in `error` and removes its temporary.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view text,
                           std::uint64_t sequence, std::string& error);

/// ReplaceFileAtomically for one file saved again and again: the names are made once, and a
/// save that succeeds takes nothing from the heap (a game saves in the middle of a level).
class AtomicFileReplacer {
public:
    explicit AtomicFileReplacer(const std::filesystem::path& file);
    /// As ReplaceFileAtomically(file, text, sequence, error).
    bool Replace(std::string_view text, std::uint64_t sequence, std::string& error);

private:
    void NameTemporary(std::uint64_t sequence);

    std::string _file;
    std::string _folder;
    std::string _fileName;
    std::string _temporary;  ///< reused for every save's temporary name
    std::random_device _random;
};

/// Removes the temporaries of ReplaceFileAtomically for `file` that no save can still be using:
/// those of a process that is no longer running, those carrying this process's own id (a
/// previous process that had it; call this before the first save), and any older than
/// `maxAge` (whose process id has since gone to another program), and the one fixed name an
/// earlier version used, "<file name>.tmp". Nothing else in the folder is touched. Returns the
/// names removed.
std::vector<std::string> RemoveStaleTemporaries(
    const std::filesystem::path& file, std::chrono::seconds maxAge = std::chrono::minutes(10));

}  // namespace engine
