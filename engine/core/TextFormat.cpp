// Wobble engine — the system's default text forms and composite formatting.
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

/// Shortest round-trip digits rewritten in the general form: positional notation for decimal
/// exponents in [-5, precision), scientific "1E+07" / "1E-05" beyond, as the default float
/// and double text forms do.
template <class T>
std::string ShortestText(T value, int precision) {
    // NaN and infinity leave here because their to_chars text has no 'e', and the split into
    // digits and exponent below depends on one.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Equality treats both zeros alike, so the sign bit decides whether the minus is printed.
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    if (ec != std::errc()) return "?";
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));

    // Takes the scientific text apart: -0.00123 arrives as "-1.23e-03" and becomes a sign, the
    // digits "123" and the exponent -3.
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    // The copy gives atoi the terminating null that a string_view does not promise; atoi accepts
    // the "+07" and "-03" spellings.
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < precision) {
        if (exponent < 0) {
            out += "0.";
            // The first digit stands -exponent places after the point, so one zero fewer goes
            // before it: exponent -3 with digits "123" gives 0.00123.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // Exponent 3 means four digits before the point. 1500 has digits "15" and is filled up
            // with two zeros; 12.5 has digits "125" and exponent 1, so the point goes after the
            // second digit.
            const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        }
    } else {
        // Scientific form keeps one digit before the point and drops the point when there is no
        // other digit: 1.5E+10, but 1E+07.
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char exp[16];
        // The exponent has at least two digits and grows when needed, as in 1E+100.
        std::snprintf(exp, sizeof(exp), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    }
    return out;
}

// Accepts the text only when all of it is one number that fits an int; "", "2x" and an overflowing
// value give the fallback. A minus sign does parse, so callers test for a negative result as well.
int ParseCount(std::string_view digits, int fallback) {
    if (digits.empty()) return fallback;
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return fallback;
    return value;
}

}  // namespace

std::string ToText(bool value) {
    return value ? "True" : "False";
}
std::string ToText(int value) {
    return std::to_string(value);
}
std::string ToText(std::int64_t value) {
    return std::to_string(value);
}
std::string ToText(unsigned value) {
    return std::to_string(value);
}
std::string ToText(float value) {
    // The 7 is the exponent at which scientific form starts, not a digit limit: 1234567 stays
    // positional and 1E+07 does not. The value must stay a float up to to_chars, since 0.1f
    // widened to double would print as 0.10000000149011612.
    return ShortestText(value, 7);
}
std::string ToText(double value) {
    return ShortestText(value, 15);
}
std::string ToText(std::string_view value) {
    return std::string(value);
}

std::string ToText(const glm::vec2& v) {
    return "(" + ToText(v.x) + ", " + ToText(v.y) + ")";
}
std::string ToText(const glm::vec3& v) {
    return "(" + ToText(v.x) + ", " + ToText(v.y) + ", " + ToText(v.z) + ")";
}
std::string ToText(const glm::vec4& v) {
    return "(" + ToText(v.x) + ", " + ToText(v.y) + ", " + ToText(v.z) + ", " + ToText(v.w) + ")";
}
std::string ToText(const glm::quat& q) {
    // Printed x, y, z, w, although glm's quaternion constructor takes w first.
    return "(" + ToText(q.x) + ", " + ToText(q.y) + ", " + ToText(q.z) + ", " + ToText(q.w) + ")";
}
std::string ToText(const Color& c) {
    return "RGBA(" + ToText(c.r) + ", " + ToText(c.g) + ", " + ToText(c.b) + ", " + ToText(c.a) +
           ")";
}

std::string FixedText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Round half away from zero on the scaled value. (Its shortest round-trip digits read back
    // as exactly that value, so no text round trip is needed, and short results allocate
    // nothing.)
    const double scale = std::pow(10.0, decimals);
    // Works on the magnitude so that both signs round alike: 0.125 with two decimals scales to
    // 12.5, becomes 13 and prints 0.13, and -0.125 prints -0.13. Leaving the tie to printf would
    // give 0.12 under the usual half-to-even rounding.
    const double scaled = std::floor(std::fabs(value) * scale + 0.5);
    const double rounded = scaled / scale;
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, rounded);
    std::string out = buffer;
    // A negative value that rounds to nothing loses its sign: -0.001 with two decimals is "0.00",
    // not "-0.00".
    const bool isZero = scaled == 0.0;
    if (value < 0 && !isZero) out.insert(out.begin(), '-');
    return out;
}

// The sign is not counted in the width: -42 padded to 5 is "-00042". A number already longer than
// the width is never cut.
std::string PaddedText(std::int64_t value, int digits) {
    std::string magnitude = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(magnitude.size()) < digits)
        magnitude.insert(0, static_cast<std::size_t>(digits) - magnitude.size(), '0');
    return value < 0 ? "-" + magnitude : magnitude;
}

std::string FormatArg::Render(std::string_view format) const {
    const char kind = format.empty() ? '\0' : format.front();
    // The first character picks the form and the rest is its count: "F2" gives 'F' and 2. A
    // missing or malformed count becomes -1, which the branches below replace with two decimals
    // for F and one digit for D.
    const int count = ParseCount(format.size() > 1 ? format.substr(1) : std::string_view{}, -1);
    // The form applies only where the held type supports it: D on a float, or either letter on a
    // bool, string or vector, falls back to the default text.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                if (kind == 'D' || kind == 'd') return PaddedText(v, count < 0 ? 1 : count);
                if (kind == 'F' || kind == 'f')
                    return FixedText(static_cast<double>(v), count < 0 ? 2 : count);
                return ToText(v);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                if (kind == 'F' || kind == 'f')
                    return FixedText(static_cast<double>(v), count < 0 ? 2 : count);
                return ToText(v);
            } else {
                return ToText(v);
            }
        },
        _value);
}

std::string FormatArgs(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    FormatArgsTo(out, pattern, args, count);
    return out;
}

void FormatArgsTo(std::string& out, std::string_view pattern, const FormatArg* args,
                  std::size_t count) {
    // The output is emptied before the pattern is read, so neither the pattern nor a string
    // argument, which FormatArg holds as a view, may point into it.
    out.clear();
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            const std::size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) {
                // A brace that is never closed ends the parsing, and the rest of the pattern is
                // copied as written.
                out += pattern.substr(i);
                break;
            }
            // For "{1:D5}" the body is "1:D5", the index text "1" and the format "D5". Without a
            // colon the whole body is the index.
            const std::string_view body = pattern.substr(i + 1, close - i - 1);
            const std::size_t colon = body.find(':');
            const std::string_view indexText = body.substr(0, colon);
            const std::string_view format =
                colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
            const int index = ParseCount(indexText, -1);
            if (index < 0 || static_cast<std::size_t>(index) >= count) {
                out += pattern.substr(i, close - i + 1);
            } else {
                out += args[index].Render(format);
            }
            // Leaves i on the closing brace; the loop's own step then moves past it.
            i = close;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            // Only a doubled closing brace is folded into one; a lone one is copied by the branch
            // below.
            out += '}';
            ++i;
        } else {
            out += c;
        }
    }
}

}  // namespace engine
