// The wobble command line, parsed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    bool framesGiven = false;
    std::uint32_t traceChannels = 0;  ///< --trace: a mask of engine::Trace channel bits
};

/// Parses `args` (without the program name). Returns false with a one-line reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, HostOptions& options,
                      std::string& error);

/// The usage text printed by --help and after a bad command line.
const char* UsageText();

}  // namespace app
