// Wobble engine — easing curves.
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Maps normalised time to eased progress without keeping any state. EvaluateEase settles the two
// ends itself, so the formulas and helpers only see times strictly between 0 and 1, and then picks
// the formula for the requested curve. Back and Elastic curves may leave the 0..1 range on the
// way. They also share one argument, read as overshoot by the first and as amplitude by the
// second.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabolic arcs, each reaching 1 where it meets the next. N is D squared, so the first arc
// hits 1 exactly at t = 1 / D; changing one constant without the other breaks the joins.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) {
        // Centres t on the arc's lowest point. The arc is 0.5 / D wide on either side, where N * t
        // * t is 0.25, and adding 0.75 gives 1 at both joins. The later arcs halve that width each
        // time, so their lifts leave 0.0625 and 0.015625.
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

/// Shape of the Elastic curves: amplitude below 1 is raised to 1 (the curve would not reach the
/// end otherwise), and the phase shift makes the oscillation start at the right place.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};

// Chooses the shift so that amplitude times the sine of the shift's phase is 1, which makes the
// wave meet the curve's resting end. Amplitude 2 with period 0.3 gives asin(0.5), a twelfth of a
// turn, so a shift of 0.025. At amplitude 1 the same formula yields a quarter period.
ElasticShape MakeElastic(float amplitude, float period, float standardPeriod) {
    // A period of zero or less selects the curve's standard one, which also keeps the later
    // divisions by period valid.
    if (period <= 0.0f) period = standardPeriod;
    if (amplitude < 1.0f) return {1.0f, period, period / 4.0f};
    return {amplitude, period, period / TWO_PI * std::asin(1.0f / amplitude)};
}

// The envelope doubles every tenth of the time and reaches full amplitude at t = 1, where the
// shifted sine is -1 / amplitude and the result is 1.
float InElastic(float t, const ElasticShape& e) {
    t -= 1.0f;
    return -(e.amplitude * std::exp2(10.0f * t) * std::sin((t - e.shift) * TWO_PI / e.period));
}

float OutElastic(float t, const ElasticShape& e) {
    return e.amplitude * std::exp2(-10.0f * t) * std::sin((t - e.shift) * TWO_PI / e.period) + 1.0f;
}

// Runs below zero until t = s / (s + 1): with s = 2 it gives -0.125 at t = 0.5 and crosses zero at
// 2/3.
float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

// InBack turned around, equal to 1 - InBack(1 - t, s), so it passes 1 before settling: s = 2 gives
// 1.125 at t = 0.5.
float OutBack(float t, float s) {
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

/// Mirrors an ease-in curve into ease-in-out: the first half plays `in` twice as fast, the
/// second half plays it backwards.
template <class In>
float InOut(float t, In in) {
    // The halves join at 0.5 only if `in` returns 1 at 1. Squaring at t = 0.75 gives in(0.5) =
    // 0.25, hence 0.875.
    if (t < 0.5f) return in(2.0f * t) * 0.5f;
    return 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

}  // namespace

float DefaultEaseParameter(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return DEFAULT_BACK_OVERSHOOT;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return DEFAULT_ELASTIC_AMPLITUDE;
        default:
            // The other curves don't read the parameter.
            return 0.0f;
    }
}

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Exact ends matter because some formulas only come close: InExpo would give 2^-10 at t = 0,
    // leaving a tween slightly off its start value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        // An unset ease plays as OutQuad.
        case Ease::Unset:
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return InOut(t, [](float x) { return x * x; });
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic:
            return InOut(t, [](float x) { return x * x * x; });
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart:
            return InOut(t, [](float x) { return x * x * x * x; });
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint:
            return InOut(t, [](float x) { return x * x * x * x * x; });
        case Ease::InExpo:
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return InOut(t,
                         [](float x) { return x <= 0.0f ? 0.0f : std::exp2(10.0f * (x - 1.0f)); });
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc:
            return InOut(t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); });
        case Ease::InElastic:
            return InElastic(t, MakeElastic(overshootOrAmplitude, period, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, MakeElastic(overshootOrAmplitude, period, 0.3f));
        case Ease::InOutElastic: {
            // Not a mirror image: both halves oscillate towards the middle the same way.
            const ElasticShape e = MakeElastic(overshootOrAmplitude, period, 0.45f);
            // Runs from -1 to 1 with the middle at 0, where the wave is -1 / amplitude and both
            // branches give 0.5.
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - e.shift) * TWO_PI / e.period);
            if (u < 0.0f) return -0.5f * e.amplitude * std::exp2(10.0f * u) * wave;
            return 0.5f * e.amplitude * std::exp2(-10.0f * u) * wave + 1.0f;
        }
        case Ease::InBack:
            return InBack(t, overshootOrAmplitude);
        case Ease::OutBack:
            return OutBack(t, overshootOrAmplitude);
        case Ease::InOutBack: {
            // The in-out form overshoots by the same share as the one-sided forms.
            const float s = overshootOrAmplitude * 1.525f;
            return InOut(t, [s](float x) { return InBack(x, s); });
        }
        case Ease::InBounce:
            // The bounce is defined once, as an ease-out; flipping both time and value gives the
            // ease-in.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
    }
    // A value matching no case plays as linear.
    return t;
}

}  // namespace engine
