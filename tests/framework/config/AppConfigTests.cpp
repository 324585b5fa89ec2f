// The content's app configuration file.
#include <gtest/gtest.h>

#include <string>

#include "framework/config/AppConfig.h"

namespace tz::vesk::framework::config::testing {
namespace {

// Reads the file from the source tree through an absolute path, so the working directory does not
// matter. A new version in the content must be matched here.
TEST(AppConfiguration, TheContentFileHoldsTheVersionAndTheBuildIdentity) {
    const AppConfiguration file =
        AppConfiguration::Load(std::string(WOBBLE_SOURCE_DIR) + "/content/config/app.json");
    EXPECT_EQ(file.version, "1.0.0");
    EXPECT_EQ(file.AppConfig.AppName, "Wobble");
}

}  // namespace
}  // namespace tz::vesk::framework::config::testing
