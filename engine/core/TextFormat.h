// Wobble engine — the system's default text forms and composite formatting.
//
// Log lines are part of the game's contract (tests and tools read them), so values print in one
// fixed set of forms: a bool as True/False, a float in its shortest round-trip form, vectors as
// "(x, y, z)", and patterns use composite placeholders: {0}, {0:F2}, {1:D5}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

std::string ToText(bool value);
std::string ToText(int value);
std::string ToText(std::int64_t value);
std::string ToText(unsigned value);
std::string ToText(float value);   ///< shortest round-trip form: 1.5, 0.1, 1E+07, 1E-05
std::string ToText(double value);  ///< shortest round-trip form
std::string ToText(std::string_view value);
std::string ToText(const glm::vec2& value);  ///< "(x, y)"
std::string ToText(const glm::vec3& value);  ///< "(x, y, z)"
std::string ToText(const glm::vec4& value);  ///< "(x, y, z, w)"
std::string ToText(const glm::quat& value);  ///< "(x, y, z, w)"
std::string ToText(const Color& value);      ///< "RGBA(r, g, b, a)"

/// Fixed point with `decimals` digits after the point, rounding half away from zero as the
/// composite "F" form does: FixedText(15.5, 2) == "15.50".
std::string FixedText(double value, int decimals);
/// Integer zero-padded to `digits` digits ("D" form); a negative value keeps its sign in front.
std::string PaddedText(std::int64_t value, int digits);

/// One argument of a composite format.
class FormatArg {
public:
    FormatArg(bool v) : _value(v) {}
    FormatArg(int v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : _value(v) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(const char* v) : _value(std::string_view(v)) {}
    FormatArg(std::string_view v) : _value(v) {}
    FormatArg(const std::string& v) : _value(std::string_view(v)) {}
    FormatArg(const glm::vec2& v) : _value(v) {}
    FormatArg(const glm::vec3& v) : _value(v) {}
    FormatArg(const Color& v) : _value(v) {}

    /// Text of the argument for the placeholder form `format` ("" for the default form).
    std::string Render(std::string_view format) const;

private:
    std::variant<bool, std::int64_t, float, double, std::string_view, glm::vec2, glm::vec3, Color>
        _value;
};

/// Composite formatting: "{0}" is argument 0 in its default form, "{0:F2}" fixed-point with two
/// decimals, "{0:D5}" zero-padded; "{{" and "}}" are literal braces. A placeholder whose index
/// has no argument is kept as written, so a wrong pattern shows in the log instead of crashing.
std::string FormatArgs(std::string_view pattern, const FormatArg* args, std::size_t count);
/// The same text written over `out`, whose capacity is kept: a line formatted again and again
/// into one buffer stops allocating once the buffer has grown to the longest line.
void FormatArgsTo(std::string& out, std::string_view pattern, const FormatArg* args,
                  std::size_t count);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(pattern, list, sizeof...(Args));
    }
}

template <class... Args>
void FormatTo(std::string& out, std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        FormatArgsTo(out, pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        FormatArgsTo(out, pattern, list, sizeof...(Args));
    }
}

}  // namespace engine
