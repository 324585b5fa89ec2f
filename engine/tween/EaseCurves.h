// Wobble engine — the formulas of the easing curves, inline, for progress strictly inside (0, 1).
//
// EvaluateEase and the tween system's per-ease loops both call these, so a curve evaluated
// either way gives the same float bit for bit.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace engine::curves {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float HALF_PI = PI * 0.5f;
inline constexpr float TWO_PI = PI * 2.0f;

inline float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

inline float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

inline float OutBack(float t, float s) {
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

/// Mirrors an ease-in curve into ease-in-out: the first half plays `in` twice as fast, the
/// second half plays it backwards.
template <class In>
float InOut(float t, In in) {
    if (t < 0.5f) return in(2.0f * t) * 0.5f;
    return 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

/// The sine curves around their one call of the maths library:
/// Fixed<E>(t) == SineOuter<E>(SineWave<E>(SineInner<E>(t))). Kept apart so that a loop over many
/// tweens can make those calls in a loop of their own and vectorise the arithmetic around them.
constexpr bool IsSine(Ease ease) {
    return ease == Ease::InSine || ease == Ease::OutSine || ease == Ease::InOutSine;
}

template <Ease E>
float SineInner(float t) {
    static_assert(IsSine(E));
    return E == Ease::InOutSine ? PI * t : t * HALF_PI;
}

template <Ease E>
float SineWave(float x) {
    static_assert(IsSine(E));
    return E == Ease::OutSine ? std::sin(x) : std::cos(x);
}

template <Ease E>
float SineOuter(float wave) {
    static_assert(IsSine(E));
    if constexpr (E == Ease::InSine) {
        return 1.0f - wave;
    } else if constexpr (E == Ease::OutSine) {
        return wave;
    } else {
        return -0.5f * (wave - 1.0f);
    }
}

/// True for the curves without shape parameters: every curve but Back and Elastic (and Unset,
/// which stands for another curve).
constexpr bool IsFixed(Ease ease) {
    switch (ease) {
        case Ease::Unset:
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return false;
        default:
            return true;
    }
}

/// A curve without shape parameters at 0 < t < 1.
template <Ease E>
float Fixed(float t) {
    static_assert(IsFixed(E));
    if constexpr (E == Ease::Linear) {
        return t;
    } else if constexpr (IsSine(E)) {
        return SineOuter<E>(SineWave<E>(SineInner<E>(t)));
    } else if constexpr (E == Ease::InQuad) {
        return t * t;
    } else if constexpr (E == Ease::OutQuad) {
        return t * (2.0f - t);
    } else if constexpr (E == Ease::InOutQuad) {
        return InOut(t, [](float x) { return x * x; });
    } else if constexpr (E == Ease::InCubic) {
        return t * t * t;
    } else if constexpr (E == Ease::OutCubic) {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    } else if constexpr (E == Ease::InOutCubic) {
        return InOut(t, [](float x) { return x * x * x; });
    } else if constexpr (E == Ease::InQuart) {
        return t * t * t * t;
    } else if constexpr (E == Ease::OutQuart) {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    } else if constexpr (E == Ease::InOutQuart) {
        return InOut(t, [](float x) { return x * x * x * x; });
    } else if constexpr (E == Ease::InQuint) {
        return t * t * t * t * t;
    } else if constexpr (E == Ease::OutQuint) {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    } else if constexpr (E == Ease::InOutQuint) {
        return InOut(t, [](float x) { return x * x * x * x * x; });
    } else if constexpr (E == Ease::InExpo) {
        return std::exp2(10.0f * (t - 1.0f));
    } else if constexpr (E == Ease::OutExpo) {
        return 1.0f - std::exp2(-10.0f * t);
    } else if constexpr (E == Ease::InOutExpo) {
        return InOut(t, [](float x) { return x <= 0.0f ? 0.0f : std::exp2(10.0f * (x - 1.0f)); });
    } else if constexpr (E == Ease::InCirc) {
        return 1.0f - std::sqrt(1.0f - t * t);
    } else if constexpr (E == Ease::OutCirc) {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    } else if constexpr (E == Ease::InOutCirc) {
        return InOut(t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); });
    } else if constexpr (E == Ease::InBounce) {
        return 1.0f - OutBounce(1.0f - t);
    } else if constexpr (E == Ease::OutBounce) {
        return OutBounce(t);
    } else {
        static_assert(E == Ease::InOutBounce);
        return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
    }
}

}  // namespace engine::curves
