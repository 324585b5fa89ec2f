// The wobble command line, parsed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"

namespace engine {
class Engine;
struct Platform;
}  // namespace engine

namespace app {

/// What one run of the executable is asked to do. The command line is a contract that scripts
/// and tests drive; README.md documents it.
struct HostOptions {
    bool headless = false;
    bool help = false;
    int frames = 600;
    float deltaSeconds = 1.0f / 60.0f;
    std::filesystem::path dataDir;     ///< empty: the user's data folder
    std::filesystem::path contentDir;  ///< empty: the content folder the build knows
    std::string scene;                 ///< build index or a scene path under the content folder
    std::optional<std::uint64_t> seed;
    std::vector<std::string> watches;
    std::filesystem::path inputFile;
    std::filesystem::path screenshotFile;
    /// A window run writes the player's input here as an input script, each frame's time step
    /// with it, when it ends.
    std::filesystem::path recordFile;
    /// Runs after every frame of a window run, after the watches: tests push device events
    /// through SDL from it, as a player's hands would.
    std::function<void(engine::Engine&)> afterWindowFrame;
    bool framesGiven = false;
    std::uint32_t traceChannels = 0;  ///< --trace: a mask of engine::Trace channel bits
    /// Print what the ad simulation did when the run ends.
    bool adsReport = false;
    std::filesystem::path adsConfigFile;  ///< empty: config/ads.json of the content folder
    /// The platform the host reports: "desktop" (default), "android", "ios:VERSION".
    std::string platform;
    /// --safe-area: the screen's edges, in pixels, that a phone's notch, corners or home
    /// indicator would cover. SDL 2.26 cannot ask the device, so on a desktop they are given
    /// here; on a phone the platform layer would supply them the same way.
    engine::SafeAreaInsets safeArea;
};

/// Parses `args` (without the program name). Returns false with a one-line reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, HostOptions& options,
                      std::string& error);

/// Reads a --platform value: "desktop", "android" or "ios:VERSION"; false on anything else.
bool ParsePlatform(const std::string& text, engine::Platform& platform);

/// The usage text printed by --help and after a bad command line.
const char* UsageText();

}  // namespace app
