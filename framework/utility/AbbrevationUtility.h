// Wobble framework — numbers in short form with a thousands suffix: 1.2K, 3.4M, 2.5B.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace tz::vesk::framework::utility {

class AbbrevationUtility {
public:
    /// Thresholds and their suffixes, smallest first.
    static constexpr std::array<std::pair<int, std::string_view>, 3> abbrevations{{
        {1000, "K"},
        {1000000, "M"},
        {1000000000, "B"},
    }};

    /// Whole part, a point, one tenth digit and the suffix of the largest threshold that the
    /// magnitude reaches; the tenth is rounded to nearest with ties to even and never carried
    /// into the whole part (999999 is 999.9K, not 1.0M). Below 1000 the number's own text.
    /// Negative numbers mirror positive ones with the sign written once in front: -1250 is
    /// -1.2K. All arithmetic is in single precision.
    static std::string AbbreviateNumber(float number);
};

}  // namespace tz::vesk::framework::utility
