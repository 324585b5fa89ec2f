// Wobble framework — the build's identity, kept as data in the content's app configuration.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/io/Serialized.h"

namespace tz::vesk::framework::config {

struct AppConfig {
    std::string AppName;
    std::string AndroidPackageName;
    std::string iOSPackageName;
    std::int32_t Version = 0;
    std::int32_t Feature = 0;
    std::int32_t BuildCount = 0;
    std::int32_t iOSBuildNumber = 0;
    std::int32_t AndroidBuildNumber = 0;

    bool operator==(const AppConfig&) const = default;

    static constexpr auto SerializedFields() {
        return std::tuple{io::Field("AppName", &AppConfig::AppName),
                          io::Field("AndroidPackageName", &AppConfig::AndroidPackageName),
                          io::Field("iOSPackageName", &AppConfig::iOSPackageName),
                          io::Field("Version", &AppConfig::Version),
                          io::Field("Feature", &AppConfig::Feature),
                          io::Field("BuildCount", &AppConfig::BuildCount),
                          io::Field("iOSBuildNumber", &AppConfig::iOSBuildNumber),
                          io::Field("AndroidBuildNumber", &AppConfig::AndroidBuildNumber)};
    }
};

/// The content's app configuration file (content/config/app.json): the application's version
/// string, as the version labels show it, and the AppConfig record.
struct AppConfiguration {
    std::string version;
    config::AppConfig AppConfig;

    static constexpr auto SerializedFields() {
        return std::tuple{io::Field("version", &AppConfiguration::version),
                          io::Field("AppConfig", &AppConfiguration::AppConfig)};
    }

    /// Reads the file, strictly: an empty file, anything but an object or a key the records do
    /// not have is a JsonError too ("//" keys are comments). Errors otherwise as
    /// FileSystem::Load throws them; messages name the file `nameInMessages` when given (the
    /// content path "config/app.json").
    static AppConfiguration Load(const std::string& filePath,
                                 const std::string& nameInMessages = "");
};

}  // namespace tz::vesk::framework::config
