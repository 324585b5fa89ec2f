// `wobble validate [FILES...]`: every content file checked by the loaders the game uses, plus the
// design rules of a level (a reachable finish row, no overlapping track objects, nothing off the
// road).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneSource.h"

namespace app {

/// One fault: the file's content path, the JSON pointer of the bad value (empty when the fault
/// has none, a syntax error for example) and what is wrong.
struct ContentFault {
    std::string file;
    std::string pointer;
    std::string message;

    friend bool operator==(const ContentFault&, const ContentFault&) = default;
};

/// Checks the given content paths (all JSON files of the folder when `files` is empty) and
/// returns every fault found, in file order, each once.
std::vector<ContentFault> ValidateContent(const std::filesystem::path& contentDir,
                                          const std::vector<std::string>& files);

/// The level design rules alone, for a level template (its root has a Level component) that
/// already passed the loader's checks.
std::vector<ContentFault> CheckLevelDesign(const std::filesystem::path& contentDir,
                                           const std::string& levelPath);

/// The command: `args` are what follows "validate". Prints "file\tpointer\tmessage" per fault
/// to `out`; returns 0 when clean, 2 on any fault or a bad command line (reason on `err`).
int RunValidate(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace app
