/*
 * Copies a regular file's bytes through a memory stream into the caller's string, which is
 * assigned last.
 */
#include "engine/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace engine {

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // Inserting nothing sets failbit on buffer alone, so an empty file still yields true.
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(buffer).str();
    return true;
}

}  // namespace engine
