// Short forms of numbers.
#include <gtest/gtest.h>

#include "framework/utility/AbbrevationUtility.h"

namespace tz::vesk::framework::utility::testing {
namespace {

TEST(AbbrevationUtility, AbbreviateNumber) {
    const struct {
        float number;
        const char* expected;
    } cases[] = {
        {0.0f, "0"},           {12.5f, "12.5"},
        {999.0f, "999"},       {1000.0f, "1.0K"},
        {1050.0f, "1.0K"},  // 0.5 rounds to the even 0
        {1150.0f, "1.2K"},  // 1.5 rounds to 2
        {1250.0f, "1.2K"},  // 2.5 rounds to 2
        {1350.0f, "1.4K"},  // 3.5 rounds to 4
        {1999.0f, "1.9K"},  // a tenth that rounds to 10 shows as 9, never carried
        {999999.0f, "999.9K"}, {1000000.0f, "1.0M"},
        {1500000.0f, "1.5M"},  {2500000000.0f, "2.5B"},
        {-999.0f, "-999"},     {-1000.0f, "-1.0K"},
        {-1250.0f, "-1.2K"},   {-1350.0f, "-1.4K"},
        {-1999.0f, "-1.9K"},   {-1500000.0f, "-1.5M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.expected) << c.number;
}

}  // namespace
}  // namespace tz::vesk::framework::utility::testing
