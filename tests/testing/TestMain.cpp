// Entry point of every test executable: tests run with the engine's log kept off the console
// unless WOBBLE_TEST_LOG is set, so expected errors do not read as failures.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("WOBBLE_TEST_LOG"))
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return RUN_ALL_TESTS();
}
