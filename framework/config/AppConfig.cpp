// Wobble framework — the build's identity, kept as data in the content's app configuration.
#include "framework/config/AppConfig.h"

#include "framework/io/FileSystem.h"

namespace tz::vesk::framework::config {

AppConfiguration AppConfiguration::Load(const std::string& filePath,
                                        const std::string& nameInMessages) {
    const std::string name =
        nameInMessages.empty() ? io::FileSystem::RedactedLocation(filePath) : nameInMessages;
    const std::string text = io::FileSystem::ReadAllText(filePath);
    // Unlike saved values, the configuration is written by hand: a misspelt key, an empty file
    // or a null is a mistake to report, not a default to fall back to.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw io::JsonError(name + ": the file is empty: expected the app configuration object");
    AppConfiguration configuration;
    try {
        const io::JsonValue json = io::ReadJsonText(text);
        if (json.GetKind() != io::JsonValue::Kind::Object)
            throw io::JsonError("/: expected the app configuration object");
        io::CheckKnownMembers<AppConfiguration>(json);
        io::FromJsonValue(json, configuration);
    } catch (const io::JsonError& error) {
        throw io::JsonError(name + ": " + error.what());
    }
    return configuration;
}

}  // namespace tz::vesk::framework::config
