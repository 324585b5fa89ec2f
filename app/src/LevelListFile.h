// The level list as the tools read it: each level's name and template path, in playing order,
// from the content's levels.json (the file the game scene's level manager plays).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// The level list's content path.
inline constexpr const char* kLevelListPath = "levels.json";

struct ListedLevel {
    std::string name;  ///< the level's name, as the list gives it
    std::string path;  ///< its template's content path; empty when the entry names none
};

/// Reads the level list of the content folder. False with the reason ("levels.json: ...") when
/// the file is missing or broken.
bool ReadLevelList(const std::filesystem::path& contentDir, std::vector<ListedLevel>& levels,
                   std::string& error);

}  // namespace app
