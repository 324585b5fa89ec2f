// Entry point of every test executable: tests run with the engine's log kept off the console
// unless WOBBLE_TEST_LOG is set, so expected errors do not read as failures.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace {

// A programmer error ends the test at once, loudly: the log is silenced in tests, so the default
// handler's line would be lost, and carrying on past a broken invariant only muddles the report.
void FailTheTest(std::string_view expression, std::string_view message,
                 const std::source_location& where) {
    std::fprintf(stderr, "%s:%u: assertion failed: %.*s (%.*s)\n", where.file_name(),
                 static_cast<unsigned>(where.line()), static_cast<int>(expression.size()),
                 expression.data(), static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::SetAssertHandler(&FailTheTest);
    if (!std::getenv("WOBBLE_TEST_LOG"))
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return RUN_ALL_TESTS();
}
