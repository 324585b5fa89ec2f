// Forced into every file of the fuzz build (clang 14 over libstdc++ 12), whose <source_location>
// is empty because clang 14 lacks the builtin it needs. The same answers from the builtins it
// has; the g++ builds never see this file.
#pragma once

#include <version>

#if !defined(__cpp_lib_source_location) && defined(__clang__)
#include <cstdint>

namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             std::uint_least32_t line = __builtin_LINE(),
                                             const char* function = __builtin_FUNCTION()) noexcept {
        source_location where;
        where._file = file;
        where._line = line;
        where._function = function;
        return where;
    }
    constexpr const char* file_name() const noexcept { return _file; }
    constexpr std::uint_least32_t line() const noexcept { return _line; }
    constexpr std::uint_least32_t column() const noexcept { return 0; }
    constexpr const char* function_name() const noexcept { return _function; }

private:
    const char* _file = "";
    std::uint_least32_t _line = 0;
    const char* _function = "";
};
}  // namespace std
#endif
