// Wobble — the game's reads and writes of the preference store.
#include "game/flow/Preferences.h"

#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"

namespace tz::vesk::game {

std::int32_t ReadPreference(std::string_view key) {
    const engine::PreferenceStore* prefs = engine::Services::Get<engine::PreferenceStore>();
    return prefs ? prefs->GetInt(key, 0) : 0;
}

void WritePreference(std::string_view key, std::int32_t value) {
    if (engine::PreferenceStore* prefs = engine::Services::Get<engine::PreferenceStore>())
        prefs->SetInt(key, value);
}

}  // namespace tz::vesk::game
