// Fuzz target: the build file, read from a content folder of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/ContentLibrary.h"
#include "engine/data/ContentSceneSource.h"

// Rewrites build.json with the input on each call, then loads it and validates the scenes only if
// loading succeeded. Errors are ignored, as rejecting bad input is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the process keeps one folder, and its id separates parallel fuzzers.
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                                ("wobble-fuzz-build-" + std::to_string(::getpid()));
    // Creates the folder once, on the first call.
    static const bool made = std::filesystem::create_directories(folder) || true;
    (void)made;
    std::ofstream(folder / "build.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::ContentLibrary library(folder);
    engine::ContentSceneSource scenes(library);
    engine::LoadError error;
    if (scenes.LoadBuildFile(error, "build.json", 2)) (void)scenes.ValidateAll(error);
    return 0;
}
