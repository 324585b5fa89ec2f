// The PNG files of screenshots: 8-bit RGBA, uncompressed deflate blocks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace app {

/// A valid PNG of `width` × `height` RGBA pixels, rows top first. The image data is stored,
/// not compressed: a 540 × 960 screenshot is about 2 MB, and the encoder needs nothing beyond
/// the standard library (the CRC and Adler checksums are computed here).
std::vector<std::uint8_t> EncodePng(std::span<const std::uint8_t> rgba, int width, int height);

/// Writes EncodePng's bytes to `file`. False with the reason in `error`.
bool WritePng(const std::filesystem::path& file, std::span<const std::uint8_t> rgba, int width,
              int height, std::string& error);

/// CRC-32 as PNG chunks use it (polynomial 0xEDB88320), continued from `crc`.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace app
