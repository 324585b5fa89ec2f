// Wobble framework — a colour in hue, saturation and brightness.
#pragma once

#include <string>
#include <tuple>

#include "engine/core/Color.h"
#include "framework/io/Serialized.h"

namespace tz::vesk::framework::utility {

/// Hue as a fraction of a full turn (0 red, 1/3 green, 2/3 blue), saturation and brightness in
/// [0, 1] (brightness is the largest of red, green and blue), and alpha, which every operation
/// carries through or interpolates. All arithmetic is in single precision.
struct HSBColor {
    float h = 0.0f;
    float s = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    HSBColor() = default;
    HSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
    HSBColor(float h_, float s_, float b_) : h(h_), s(s_), b(b_), a(1.0f) {}
    explicit HSBColor(const engine::Color& color);

    static HSBColor FromColor(const engine::Color& color);
    /// Red, green and blue clamped to [0, 1]; alpha as it is.
    static engine::Color ToColor(const HSBColor& hsbColor);
    engine::Color ToColor() const { return ToColor(*this); }

    /// "H:h S:s B:b" with each number in its default text form; alpha is not shown.
    std::string ToString() const;

    /// Interpolates with `t` clamped to [0, 1], turning the hue the short way round. A black end
    /// lends its hue and saturation to nothing (the other end's are used), a grey end its hue.
    static HSBColor Lerp(const HSBColor& a, const HSBColor& b, float t);
    /// Interpolates two red-green-blue colours through the HSB space.
    static engine::Color LerpViaHSB(const engine::Color& a, const engine::Color& b, float t);

    /// Writes sample conversions to the engine log.
    static void Test();

    bool operator==(const HSBColor&) const = default;

    static constexpr auto SerializedFields() {
        return std::tuple{io::Field("h", &HSBColor::h), io::Field("s", &HSBColor::s),
                          io::Field("b", &HSBColor::b), io::Field("a", &HSBColor::a)};
    }
};

}  // namespace tz::vesk::framework::utility
