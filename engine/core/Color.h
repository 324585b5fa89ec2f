// Wobble engine — an RGBA colour with float channels in [0, 1].
#pragma once

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

/// The engine's colour equality: the four channels' squared differences sum to less than 1e-10,
/// so a colour that went through a fade compares equal to the colour it was faded to.
bool SameColor(const Color& a, const Color& b);

/// Channel-wise linear interpolation, t clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace engine
