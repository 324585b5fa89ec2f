// Wobble framework — the build's identity, kept as data in the content's app configuration.
#include "framework/config/AppConfig.h"

#include "framework/io/FileSystem.h"

namespace tz::vesk::framework::config {

AppConfiguration AppConfiguration::Load(const std::string& filePath) {
    return io::FileSystem::Load<AppConfiguration>(filePath);
}

}  // namespace tz::vesk::framework::config
