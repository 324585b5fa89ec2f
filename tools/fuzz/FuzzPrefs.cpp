// Fuzz target: prefs.json, through the store's own reader.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/prefs/PreferenceStore.h"

// Parses from memory, so no preference file is touched; the map and reason start empty for each
// input, and a refusal is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::int32_t, std::less<>> values;
    std::string reason;
    (void)engine::PreferenceStore::ParseText(text, values, reason);
    return 0;
}
