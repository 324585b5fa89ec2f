// What the screenshot tests share: a scratch folder per test process, the offscreen video driver
// when there is no display, a hidden window that runs a fixed number of frames at a fixed step and
// saves the last one, and the pixel of that shot under a screen point.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>
#include <glm/vec2.hpp>

#include "app/window/WindowHost.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {

/// A suite of shots, one case of its table a test. Each process makes one window only: several GL
/// contexts opened and closed in one process under LeakSanitizer have crashed its tracer at exit.
template <typename Case>
class ScreenshotTest : public ::testing::TestWithParam<Case> {
protected:
    /// The scratch folder is `folderPrefix` and the process id, below the temporary folder.
    explicit ScreenshotTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        base =
            std::filesystem::temp_directory_path() / (folderPrefix_ + std::to_string(::getpid()));
        std::filesystem::create_directories(base);
    }
    void TearDown() override { std::filesystem::remove_all(base); }

    std::filesystem::path base;

private:
    std::string folderPrefix_;
};

/// A hidden, silent window of `width` × `height` that runs `frames` frames of 1/60 s as fast as it
/// can, keeps running without focus, and saves its last frame to `screenshot`.
inline WindowOptions HiddenShotWindow(int width, int height, int frames,
                                      std::filesystem::path screenshot) {
    WindowOptions window;
    window.width = width;
    window.height = height;
    window.frames = frames;
    window.fixedDelta = 1.0f / 60.0f;
    window.paceFrames = false;
    window.pauseOnFocusLoss = false;
    window.audio = false;
    window.hidden = true;
    window.screenshot = std::move(screenshot);
    return window;
}

/// The pixel of the PNG (top row first) at a screen point (origin bottom left); null off the shot.
inline const std::uint8_t* PixelAt(const StoredPng& png, glm::vec2 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = png.height - 1 - static_cast<int>(screen.y);
    if (x < 0 || y < 0 || x >= png.width || y >= png.height) return nullptr;
    return png.Pixel(x, y);
}

/// Whether a pixel is there and each of its channels within `tolerance` of the colour.
inline bool NearColour(const std::uint8_t* p, int r, int g, int b, int tolerance) {
    return p && std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

}  // namespace app::testing
