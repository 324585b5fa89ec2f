// The PNG files of screenshots: 8-bit RGBA, uncompressed deflate blocks.
#include "app/window/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace app {

namespace {

// Turns an RGBA pixel buffer into a complete PNG in memory, then writes it to disk in one go.
// WritePng checks the dimensions and hands over to EncodePng, which puts a filter byte before each
// row, wraps the rows in stored deflate blocks and frames the result as chunks. PutChunk adds the
// length and checksum of each chunk, using Crc32 and the table built here. The table is filled on
// first use and only read afterwards, so calls share no changing state.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length, hence `typeStart`. The array of 5 holds four letters and a terminating null, which `type
// + 4` leaves out.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              std::span<const std::uint8_t> data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(std::span(out).subspan(typeStart)));
}

}  // namespace

// Inverting on entry and on exit cancels out between calls, so Crc32(b, Crc32(a)) equals the CRC
// of a followed by b. Empty input returns `crc` unchanged.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    const auto& table = CrcTable();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// `rgba` must hold at least width × height × 4 bytes: subspan does not check its range, so
// WritePng tests the size first.
std::vector<std::uint8_t> EncodePng(std::span<const std::uint8_t> rgba, int width, int height) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Each scanline is a filter byte (0: none) followed by its pixels.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }

    // zlib stream: header (deflate, 32K window, no preset dictionary, fastest), stored blocks
    // of at most 65535 bytes, Adler-32 of the raw data.
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    std::size_t offset = 0;
    // The body runs once even for no data, because the stream needs a final block. For 540 × 960,
    // `raw` is 2161 × 960 = 2074560 bytes: 31 full blocks and a last one of 42975.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        const auto len16 = static_cast<std::uint16_t>(length);
        // A stored block repeats its length inverted as a check, both low byte first, unlike the
        // big-endian PNG fields. A length of 5 gives 05 00 FA FF.
        const auto nlen16 = static_cast<std::uint16_t>(~len16);
        zlib.insert(zlib.end(),
                    {static_cast<std::uint8_t>(len16), static_cast<std::uint8_t>(len16 >> 8),
                     static_cast<std::uint8_t>(nlen16), static_cast<std::uint8_t>(nlen16 >> 8)});
        // The sums run on across blocks. Reducing at every step keeps both below 65521, so they
        // cannot overflow and each fits its 16-bit half of the checksum.
        for (std::size_t i = offset; i < offset + length; ++i) {
            a = (a + raw[i]) % 65521u;
            b = (b + a) % 65521u;
        }
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                    raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(zlib, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::filesystem::path& file, std::span<const std::uint8_t> rgba, int width,
              int height, std::string& error) {
    // The signs are tested before the casts, since a negative size would turn into a huge unsigned
    // one.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no image to write";
        return false;
    }
    const std::vector<std::uint8_t> png = EncodePng(rgba, width, height);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // A failed open, write or final flush in close() leaves the stream in a failed state, so one
    // test here covers all three.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace app
