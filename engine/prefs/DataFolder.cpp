// Wobble engine — where the player's data lives on a desktop.
#include "engine/prefs/DataFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        const std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "wobble";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wobble";
    // No home at all (a bare container): keep the data beside the working directory.
    return std::filesystem::current_path() / ".wobble";
}

}  // namespace engine
