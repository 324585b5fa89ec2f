// What a command under test wrote to a temporary file, read back from its start.
#pragma once

#include <cstdio>
#include <string>

namespace app::testing {

inline std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

}  // namespace app::testing
