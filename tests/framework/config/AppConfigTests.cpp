// The content's app configuration file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/config/AppConfig.h"

namespace tz::vesk::framework::config::testing {
namespace {

// Loads the app configuration from the content folder under the directory given by an environment
// variable and compares its version and app name with fixed values; without the variable the test
// is skipped rather than failed.
TEST(AppConfiguration, TheContentFileHoldsTheVersionAndTheBuildIdentity) {
    const char* source = std::getenv("WOBBLE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "WOBBLE_SOURCE_DIR is set when the tests run through ctest";
    const AppConfiguration file =
        AppConfiguration::Load(std::string(source) + "/content/config/app.json");
    EXPECT_EQ(file.version, "1.0.0");
    EXPECT_EQ(file.AppConfig.AppName, "Wobble");
}

}  // namespace
}  // namespace tz::vesk::framework::config::testing
