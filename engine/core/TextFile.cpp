/*
 * Loads data files whole under a size cap and tests whether a path stays within a folder. The
 * reader checks the file's type and size before opening it, fills a private buffer, and hands that
 * to the caller only after the last check passes. The folder test stands apart: the reader does
 * not call it, so a loader that needs both must call both.
 */
#include "engine/core/TextFile.h"

#include <fstream>

namespace engine {

std::string FileTooLargeText(std::uintmax_t bytes) {
    return "the file is " + std::to_string(bytes) + " bytes: expected at most " +
           std::to_string(kLargestDataFile) + " (16 MiB)";
}

bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string* sizeError) {
    if (sizeError) sizeError->clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    if (size > kLargestDataFile) {
        if (sizeError) *sizeError = FileTooLargeText(size);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The file may grow between the size check and the read: never read past the limit.
    std::string buffer(static_cast<std::size_t>(size), '\0');
    in.read(buffer.data(), static_cast<std::streamsize>(size));
    // A file that shrank since the size check gives fewer bytes than asked for and is refused, not
    // returned short.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) return false;
    if (in.peek() != std::char_traits<char>::eof()) {
        char more[4096];
        // The last partial block fails the read but still has a count above zero, so it is
        // appended; the next pass reads nothing and ends.
        while (in.read(more, sizeof more) || in.gcount() > 0) {
            buffer.append(more, static_cast<std::size_t>(in.gcount()));
            if (buffer.size() > kLargestDataFile) {
                if (sizeError) *sizeError = FileTooLargeText(buffer.size());
                return false;
            }
        }
        if (in.bad()) return false;
    }
    text = std::move(buffer);
    return true;
}

bool StaysInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto r = root.begin();
    auto t = target.begin();
    for (; r != root.end(); ++r, ++t) {
        // weakly_canonical may leave a trailing empty element for a folder named with a slash.
        if (r->empty()) continue;
        // Whole path elements are compared, so /data/levels is not inside /data/level. The folder
        // itself counts as inside.
        if (t == target.end() || *r != *t) return false;
    }
    return true;
}

}  // namespace engine
