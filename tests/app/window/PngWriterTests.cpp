/*
 * Checks the PNG writer by reading its images back with the test reader and comparing them byte
 * for byte with the pixels that went in. The checksum is tested on its own as well, because the
 * reader calls the same Crc32 as the code under test and could not notice an error in it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window/PngWriter.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

// Red holds x and green holds y, so up to 256 pixels a side each pixel is unique and swapped or
// shifted rows show up.
std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(x ^ y), 255});
    return rgba;
}

TEST(PngWriter, CrcMatchesTheStandardCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
              0xCBF43926u);
}

TEST(PngWriter, ImagesOfOneAndOfManyStoredBlocksReadBackExactly) {
    // 3 × 2 fits one deflate block; 200 × 120 needs two (each block holds at most 65535 bytes).
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{200, 120}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each row gains a filter byte: 200 × 120 makes (800 + 1) × 120 = 96120 bytes, so 30585
        // are left for the second block.
        const std::vector<std::uint8_t> rgba = Gradient(w, h);
        const StoredPng png = DecodeStoredPng(EncodePng(rgba, w, h));
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(png.width, w);
        EXPECT_EQ(png.height, h);
        EXPECT_EQ(png.rgba, rgba);
    }
}

TEST(PngWriter, WritingRefusesAMismatchedImageAndReportsAnUnwritableFile) {
    std::string error;
    const std::vector<std::uint8_t> rgba = Gradient(4, 4);
    // The 4 × 4 gradient has 64 bytes, where 5 × 4 needs 80.
    EXPECT_FALSE(WritePng("unused.png", rgba, 5, 4, error));
    EXPECT_EQ(error, "no image to write");
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", rgba, 4, 4, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);

    const auto file = std::filesystem::temp_directory_path() / "wobble-png-writer-test.png";
    ASSERT_TRUE(WritePng(file, rgba, 4, 4, error)) << error;
    EXPECT_EQ(ReadStoredPng(file).rgba, rgba);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace app::testing
