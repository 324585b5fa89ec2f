// Wobble engine — an RGBA colour with float channels in [0, 1].
#include "engine/core/Color.h"

namespace engine {

bool SameColor(const Color& a, const Color& b) {
    constexpr float SAME_COLOR_EPSILON = 1e-10f;
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < SAME_COLOR_EPSILON;
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
