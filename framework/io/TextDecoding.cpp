// Wobble framework — bytes of a text file to UTF-8, by their byte-order mark.
#include "framework/io/TextDecoding.h"

#include <cstdint>

namespace tz::vesk::framework::io {
namespace {

// Picks a decoder from the leading byte-order mark and builds a UTF-8 string. DecodeText strips
// the mark and hands the rest to FromUtf16 or FromUtf32, which read their units through Byte and
// pass code points to AppendUtf8. Input with a UTF-8 mark or with none is copied without
// validation.
constexpr char32_t REPLACEMENT = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form; unpaired surrogates from
    // FromUtf16 and bad FromUtf32 values are replaced here.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::uint32_t Byte(std::string_view bytes, std::size_t i) {
    // A plain char may be signed; without the cast 0xFF could widen to 0xFFFFFFFF and spoil the
    // shifts and ORs.
    return static_cast<unsigned char>(bytes[i]);
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char16_t {
        return static_cast<char16_t>(bigEndian ? (Byte(bytes, i) << 8) | Byte(bytes, i + 1)
                                               : (Byte(bytes, i + 1) << 8) | Byte(bytes, i));
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // A high surrogate needs two more bytes after its own. Without them, or when no low
        // surrogate follows, it is appended alone as U+FFFD and the next unit is read afresh.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                AppendUtf8(out,
                           0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u);
    }
    // An odd last byte cannot form a unit and yields one U+FFFD.
    if (i < bytes.size()) AppendUtf8(out, REPLACEMENT);
    return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        const char32_t c = bigEndian ? (Byte(bytes, i) << 24) | (Byte(bytes, i + 1) << 16) |
                                           (Byte(bytes, i + 2) << 8) | Byte(bytes, i + 3)
                                     : (Byte(bytes, i + 3) << 24) | (Byte(bytes, i + 2) << 16) |
                                           (Byte(bytes, i + 1) << 8) | Byte(bytes, i);
        AppendUtf8(out, c);
    }
    // One to three leftover bytes yield a single U+FFFD.
    if (i < bytes.size()) AppendUtf8(out, REPLACEMENT);
    return out;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    using namespace std::string_view_literals;
    // UTF-32 LE first: its mark begins with the UTF-16 LE one.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

}  // namespace tz::vesk::framework::io
