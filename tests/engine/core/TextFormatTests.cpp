// Composite formatting into a fresh string and into a reused buffer.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/TextFormat.h"

namespace engine::testing {
namespace {

TEST(TextFormat, FixedPointRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {1.005, "{0:F2}", "1.00"},  // stored just below 1.005
        {0.125, "{0:F2}", "0.13"},
        {-0.125, "{0:F2}", "-0.13"},
        {-0.001, "{0:F2}", "0.00"},
        {2.5, "{0:F0}", "3"},
        {1234.56789, "{0:F4}", "1234.5679"},
        {3.0, "{0:F1}", "3.0"},
        {1e20, "{0:F2}", "100000000000000000000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.value), c.text) << c.value;
}

TEST(TextFormat, FormatToRewritesTheBufferWithTheSameText) {
    std::string buffer;
    FormatTo(buffer, "Ratio: {0:F2}, Scale: {1:F4}, {{kept}} {2}", 1.5f, 0.25, "end");
    EXPECT_EQ(buffer, Format("Ratio: {0:F2}, Scale: {1:F4}, {{kept}} {2}", 1.5f, 0.25, "end"));
    const char* storage = buffer.data();
    FormatTo(buffer, "{0:D3}", 7);  // shorter: overwritten, not appended, in the same storage
    EXPECT_EQ(buffer, "007");
    EXPECT_EQ(buffer.data(), storage);
}

}  // namespace
}  // namespace engine::testing
