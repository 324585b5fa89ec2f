// Wobble framework — numbers in short form with a thousands suffix.
#include "framework/utility/AbbrevationUtility.h"

#include <cmath>

#include "engine/core/TextFormat.h"

namespace tz::vesk::framework::utility {
namespace {

/// Round to nearest, ties to the even integer, whatever the floating-point rounding mode.
float RoundHalfToEven(float value) {
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f) return floor + 1.0f;
    if (fraction < 0.5f) return floor;
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    for (auto row = abbrevations.rbegin(); row != abbrevations.rend(); ++row) {
        const float threshold = static_cast<float>(row->first);
        if (std::fabs(number) < threshold) continue;

        // rest and whole carry the sign of `number`, so the tenth does too.
        const float rest = std::fmod(number, threshold);
        const float whole = (number - rest) / threshold;
        const float tenth = rest / static_cast<float>(row->first / 10);
        float rounded = RoundHalfToEven(tenth);
        if (std::fabs(rounded) == 10.0f) rounded = std::copysign(9.0f, rounded);

        std::string text = number < 0.0f ? "-" : "";
        text += engine::ToText(std::fabs(whole));
        text += '.';
        text += engine::ToText(std::fabs(rounded));
        text += row->second;
        return text;
    }
    return engine::ToText(number);
}

}  // namespace tz::vesk::framework::utility
