// Wobble framework — a colour in hue, saturation and brightness.
#include "framework/utility/HSBColor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace tz::vesk::framework::utility {

// Converts colours between red-green-blue and hue-saturation-brightness and blends them in the
// latter. The conversions work in degrees but store hue as a fraction of a turn; LerpViaHSB
// converts both ends, blends them with Lerp and converts back. Black and greys have no hue of
// their own, so FromColor leaves it at 0 and Lerp borrows the other end's.
HSBColor::HSBColor(const engine::Color& color) : HSBColor(FromColor(color)) {}

HSBColor HSBColor::FromColor(const engine::Color& color) {
    const float r = color.r;
    const float g = color.g;
    const float bl = color.b;
    HSBColor result(0.0f, 0.0f, 0.0f, color.a);

    const float max = std::max(r, std::max(g, bl));
    // Black returns here with its alpha kept, since the saturation below divides by max.
    if (max <= 0.0f) return result;
    const float min = std::min(r, std::min(g, bl));
    const float delta = max - min;

    float hue = 0.0f;
    if (max > min) {
        // The largest channel sets the base angle and the other two shift it by up to 60 degrees:
        // (0.4, 1, 0.84) gives 0.44 / 0.6 * 60 + 120 = 164.
        if (g == max)
            hue = (bl - r) / delta * 60.0f + 120.0f;
        else if (bl == max)
            hue = (r - g) / delta * 60.0f + 240.0f;
        else
            hue = (g - bl) / delta * 60.0f;
        // Needed when red is largest and blue exceeds green: (1, 0, 0.5) gives -30, which becomes
        // 330.
        if (hue < 0.0f) hue += 360.0f;
    }
    result.h = hue * (1.0f / 360.0f);
    result.s = delta / max;
    result.b = max;
    return result;
}

engine::Color HSBColor::ToColor(const HSBColor& hsbColor) {
    const float v = hsbColor.b;
    float r = 0.0f;
    float g = 0.0f;
    float bl = 0.0f;
    if (hsbColor.s == 0.0f) {
        r = g = bl = v;
    } else {
        const float c = v * hsbColor.s;
        // The smallest channel; v is the largest, and each 60-degree sector ramps the third
        // between them. Hue 90 with s = 1 and v = 1 gives (0.5, 1, 0).
        const float m = v - c;
        const float hue = hsbColor.h * 360.0f;
        if (hue < 60.0f) {
            r = v, g = m + hue * c / 60.0f, bl = m;
        } else if (hue < 120.0f) {
            r = m - (hue - 120.0f) * c / 60.0f, g = v, bl = m;
        } else if (hue < 180.0f) {
            r = m, g = v, bl = m + (hue - 120.0f) * c / 60.0f;
        } else if (hue < 240.0f) {
            r = m, g = m - (hue - 240.0f) * c / 60.0f, bl = v;
        } else if (hue < 300.0f) {
            r = m + (hue - 240.0f) * c / 60.0f, g = m, bl = v;
        } else if (hue <= 360.0f) {
            r = v, g = m, bl = m - (hue - 360.0f) * c / 60.0f;
        }
        // Beyond a full turn (or not a number) the colour stays black.
    }
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(bl, 0.0f, 1.0f),
            hsbColor.a};
}

std::string HSBColor::ToString() const {
    return "H:" + engine::ToText(h) + " S:" + engine::ToText(s) + " B:" + engine::ToText(b);
}

HSBColor HSBColor::Lerp(const HSBColor& a, const HSBColor& b, float t) {
    const float tc = std::clamp(t, 0.0f, 1.0f);
    float hue = 0.0f;
    float saturation = 0.0f;
    if (a.b == 0.0f) {
        hue = b.h;
        saturation = b.s;
    } else if (b.b == 0.0f) {
        hue = a.h;
        saturation = a.s;
    } else {
        if (a.s == 0.0f) {
            hue = b.h;
        } else if (b.s == 0.0f) {
            hue = a.h;
        } else {
            float d = b.h * 360.0f - a.h * 360.0f;
            // Wraps the difference into [0, 360] so that the next line can turn anything over 180
            // into the shorter backward way. From h 0.9 to 0.1, -288 becomes 72; at t = 0.75 the
            // angle 324 + 54 = 378 wraps to 18, a hue of 0.05.
            d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
            if (d > 180.0f) d -= 360.0f;
            float angle = a.h * 360.0f + d * tc;
            while (angle < 0.0f) angle += 360.0f;
            while (angle > 360.0f) angle -= 360.0f;
            hue = angle / 360.0f;
        }
        saturation = a.s + (b.s - a.s) * tc;
    }
    // Blended even when one end is black, so a fade from black brightens in the other end's hue.
    const float brightness = a.b + (b.b - a.b) * tc;
    const float alpha = a.a + (b.a - a.a) * tc;
    return {hue, saturation, brightness, alpha};
}

engine::Color HSBColor::LerpViaHSB(const engine::Color& a, const engine::Color& b, float t) {
    return ToColor(Lerp(FromColor(a), FromColor(b), t));
}

void HSBColor::Test() {
    engine::Log::Info("red: " + FromColor({1.0f, 0.0f, 0.0f, 1.0f}).ToString());
    engine::Log::Info("green: " + FromColor({0.0f, 1.0f, 0.0f, 1.0f}).ToString());
    engine::Log::Info("blue: " + FromColor({0.0f, 0.0f, 1.0f, 1.0f}).ToString());
    engine::Log::Info("grey: " + FromColor({0.5f, 0.5f, 0.5f, 1.0f}).ToString());
    engine::Log::Info("white: " + FromColor({1.0f, 1.0f, 1.0f, 1.0f}).ToString());
    engine::Log::Info("0.4, 1f, 0.84: " + FromColor({0.4f, 1.0f, 0.84f, 1.0f}).ToString());
    // Converted there and back, so the logged colour matches the input up to rounding.
    const engine::Color sample{0.643137f, 0.321568f, 0.329411f, 1.0f};
    engine::Log::Info("164,82,84   .... 0.643137f, 0.321568f, 0.329411f  :" +
                      engine::ToText(ToColor(FromColor(sample))));
}

}  // namespace tz::vesk::framework::utility
