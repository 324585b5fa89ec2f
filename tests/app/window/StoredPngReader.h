// Reads back the PNGs the screenshot writer makes (stored deflate blocks only), checking every
// checksum on the way, so tests can look at pixels without an image library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/window/PngWriter.h"

namespace app::testing {

// Check error before using the pixels: after a failure width and height may already be set while
// rgba is empty or incomplete.
struct StoredPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< rows top first
    std::string error;               ///< empty when the file was read

    // Points at the four bytes R, G, B, A of one pixel; x and y must lie inside the image. In a
    // 3-wide image, (1, 1) is at (3 + 1) × 4 = 16.
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

// Needs four bytes from at onwards. Widening before the shift keeps a top byte of 0x80 or more out
// of int's sign bit.
inline std::uint32_t ReadBigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Walks the chunks and gathers the IDAT data, unpacks its stored blocks, compares the Adler-32,
// then strips the filter byte from each row. Failures are reported through error.
inline StoredPng DecodeStoredPng(const std::vector<std::uint8_t>& bytes) {
    StoredPng png;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) {
        png.error = "no PNG signature";
        return png;
    }
    std::vector<std::uint8_t> zlib;
    std::size_t at = 8;
    bool ended = false;
    // 12 bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= bytes.size() && !ended) {
        const std::uint32_t length = ReadBigEndian(bytes, at);
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // A chunk's CRC covers its type and data but not its length field, hence the + 4.
        const std::span<const std::uint8_t> typed(bytes.data() + at + 4, length + 4);
        if (Crc32(typed) != ReadBigEndian(bytes, at + 8 + length)) {
            png.error = "bad CRC in " + type;
            return png;
        }
        const std::uint8_t* data = bytes.data() + at + 8;
        if (type == "IHDR") {
            png.width = static_cast<int>(ReadBigEndian(bytes, at + 8));
            png.height = static_cast<int>(ReadBigEndian(bytes, at + 12));
            // Does not return at once: the remaining chunks are still walked, and the check after
            // the loop ends the decoding.
            if (data[8] != 8 || data[9] != 6) png.error = "not 8-bit RGBA";
        } else if (type == "IDAT") {
            // Several IDAT chunks make up one zlib stream and may split it anywhere, so they are
            // joined before unpacking.
            zlib.insert(zlib.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended) png.error = "no IEND";
    if (!png.error.empty()) return png;

    std::vector<std::uint8_t> raw;
    // Steps over the two-byte zlib header.
    std::size_t z = 2;
    for (bool last = false; !last;) {
        // A stored block opens with five bytes: one for the flags, two for the length and two for
        // its complement.
        if (z + 5 > zlib.size()) {
            png.error = "truncated deflate stream";
            return png;
        }
        // Bit 0 marks the last block; bits 1 and 2 give the type, 0 meaning stored.
        last = (zlib[z] & 1) != 0;
        if ((zlib[z] & 6) != 0) {
            png.error = "not a stored block";
            return png;
        }
        // Deflate lengths are little-endian, unlike the numbers in the PNG chunks.
        const std::size_t len = zlib[z + 1] | (std::size_t{zlib[z + 2]} << 8);
        const std::size_t nlen = zlib[z + 3] | (std::size_t{zlib[z + 4]} << 8);
        // A length of 26 (0x001A) must come with 0xFFE5.
        if ((len ^ 0xFFFF) != nlen) {
            png.error = "bad stored block length";
            return png;
        }
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(z + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(z + 5 + len));
        z += 5 + len;
    }
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    // After the last block z stands at the checksum, which is big-endian with b in the upper half.
    if (ReadBigEndian(zlib, z) != ((b << 16) | a)) {
        png.error = "bad Adler-32";
        return png;
    }
    const std::size_t row = static_cast<std::size_t>(png.width) * 4;
    // A 3 × 2 image needs (12 + 1) × 2 = 26 bytes.
    if (raw.size() != (row + 1) * static_cast<std::size_t>(png.height)) {
        png.error = "image data of the wrong size";
        return png;
    }
    for (int y = 0; y < png.height; ++y) {
        const auto start = raw.begin() + static_cast<std::ptrdiff_t>(y * (row + 1));
        // Filter type 0 means the row holds plain pixel bytes; other types would need undoing
        // first.
        if (*start != 0) {
            png.error = "filtered scanline";
            return png;
        }
        png.rgba.insert(png.rgba.end(), start + 1, start + 1 + static_cast<std::ptrdiff_t>(row));
    }
    return png;
}

// A file that cannot be opened gives no bytes and so comes back as "no PNG signature".
inline StoredPng ReadStoredPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return DecodeStoredPng(bytes);
}

}  // namespace app::testing
