// Fuzz target: the content folder's configuration readers and the layer table on one text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/data/LayerTable.h"
#include "engine/input/InputSettings.h"
#include "engine/services/AdSettings.h"
#include "framework/config/AppConfig.h"
#include "framework/io/FileSystem.h"
#include "framework/io/Serialized.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::LoadError error;
    engine::LayerTable layers;
    (void)layers.LoadText(text, "layers.json", error);
    engine::InputSettings settings;
    (void)engine::ParseInputSettings(text, "config/input.json", settings, error);
    engine::AdsConfig ads;
    (void)engine::ParseAdsConfig(text, "config/ads.json", ads, error);
    // The framework's Load<T> path for config/app.json, minus the file: throws on bad data.
    namespace io = tz::vesk::framework::io;
    try {
        tz::vesk::framework::config::AppConfig config;
        io::FromJsonValue(io::ReadJsonText(text), config);
    } catch (const std::exception&) {
    }
    return 0;
}
