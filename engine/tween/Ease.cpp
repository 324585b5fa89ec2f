// Wobble engine — easing curves.
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/tween/EaseCurves.h"

namespace engine {
namespace {

using curves::TWO_PI;

/// Shape of the Elastic curves: amplitude below 1 is raised to 1 (the curve would not reach the
/// end otherwise), and the phase shift makes the oscillation start at the right place.
struct ElasticShape {
    float amplitude;
    // Length of one oscillation in units of the progress passed to the sine; after MakeElastic it
    // is above 0, so dividing by it is fine.
    float period;
    float shift;
};

// A period of 0 or less selects `standardPeriod`. The shift solves amplitude * sin(shift * TWO_PI
// / period) = 1, which makes the wave meet the resting value exactly where its envelope is 1.
ElasticShape MakeElastic(float amplitude, float period, float standardPeriod) {
    if (period <= 0.0f) period = standardPeriod;
    // A quarter period is what the formula below gives for amplitude 1, since asin(1) is a quarter
    // turn. Smaller amplitudes must not reach that formula: 1 / amplitude would exceed 1 and asin
    // would return NaN.
    if (amplitude < 1.0f) return {1.0f, period, period / 4.0f};
    return {amplitude, period, period / TWO_PI * std::asin(1.0f / amplitude)};
}

// The envelope grows from about 0.001 (2^-10) near t = 0 to 1 at t = 1, where the sine is -1 /
// amplitude and the result is 1.
float InElastic(float t, const ElasticShape& e) {
    t -= 1.0f;
    return -(e.amplitude * std::exp2(10.0f * t) * std::sin((t - e.shift) * TWO_PI / e.period));
}

float OutElastic(float t, const ElasticShape& e) {
    return e.amplitude * std::exp2(-10.0f * t) * std::sin((t - e.shift) * TWO_PI / e.period) + 1.0f;
}

}  // namespace

// Matters most for Back: an overshoot of 0 would flatten InBack to a plain cubic, while an Elastic
// amplitude of 0 is raised to 1 anyway.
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
            return 0.0f;
    }
}

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    using curves::Fixed;
    // The formulas hold only strictly inside (0, 1), and some miss their ends: InExpo at 0 would
    // give 2^-10, not 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return Fixed<Ease::Linear>(t);
        case Ease::InSine:
            return Fixed<Ease::InSine>(t);
        case Ease::OutSine:
            return Fixed<Ease::OutSine>(t);
        case Ease::InOutSine:
            return Fixed<Ease::InOutSine>(t);
        case Ease::InQuad:
            return Fixed<Ease::InQuad>(t);
        // Must stay with the curve DEFAULT_EASE names; Fixed<Ease::Unset> would not compile.
        case Ease::Unset:
        case Ease::OutQuad:
            return Fixed<Ease::OutQuad>(t);
        case Ease::InOutQuad:
            return Fixed<Ease::InOutQuad>(t);
        case Ease::InCubic:
            return Fixed<Ease::InCubic>(t);
        case Ease::OutCubic:
            return Fixed<Ease::OutCubic>(t);
        case Ease::InOutCubic:
            return Fixed<Ease::InOutCubic>(t);
        case Ease::InQuart:
            return Fixed<Ease::InQuart>(t);
        case Ease::OutQuart:
            return Fixed<Ease::OutQuart>(t);
        case Ease::InOutQuart:
            return Fixed<Ease::InOutQuart>(t);
        case Ease::InQuint:
            return Fixed<Ease::InQuint>(t);
        case Ease::OutQuint:
            return Fixed<Ease::OutQuint>(t);
        case Ease::InOutQuint:
            return Fixed<Ease::InOutQuint>(t);
        case Ease::InExpo:
            return Fixed<Ease::InExpo>(t);
        case Ease::OutExpo:
            return Fixed<Ease::OutExpo>(t);
        case Ease::InOutExpo:
            return Fixed<Ease::InOutExpo>(t);
        case Ease::InCirc:
            return Fixed<Ease::InCirc>(t);
        case Ease::OutCirc:
            return Fixed<Ease::OutCirc>(t);
        case Ease::InOutCirc:
            return Fixed<Ease::InOutCirc>(t);
        case Ease::InElastic:
            return InElastic(t, MakeElastic(overshootOrAmplitude, period, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, MakeElastic(overshootOrAmplitude, period, 0.3f));
        case Ease::InOutElastic: {
            // Not a mirror image: both halves oscillate towards the middle the same way.
            const ElasticShape e = MakeElastic(overshootOrAmplitude, period, 0.45f);
            // Runs from -1 to 1, so the period counts in half-lengths: 0.45 here is 0.225 of the
            // whole progress. Both branches give 0.5 at u = 0.
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - e.shift) * TWO_PI / e.period);
            if (u < 0.0f) return -0.5f * e.amplitude * std::exp2(10.0f * u) * wave;
            return 0.5f * e.amplitude * std::exp2(-10.0f * u) * wave + 1.0f;
        }
        case Ease::InBack:
            return curves::InBack(t, overshootOrAmplitude);
        case Ease::OutBack:
            return curves::OutBack(t, overshootOrAmplitude);
        case Ease::InOutBack: {
            // The in-out form overshoots by the same share as the one-sided forms.
            const float s = overshootOrAmplitude * 1.525f;
            // InOut halves the dip of InBack, so `s` has to be larger: 1.70158 becomes about
            // 2.595, whose dip of 0.2 is halved to the usual 0.1.
            return curves::InOut(t, [s](float x) { return curves::InBack(x, s); });
        }
        case Ease::InBounce:
            return Fixed<Ease::InBounce>(t);
        case Ease::OutBounce:
            return Fixed<Ease::OutBounce>(t);
        case Ease::InOutBounce:
            return Fixed<Ease::InOutBounce>(t);
    }
    // Reached by a number outside the enum, which then plays as linear.
    return t;
}

}  // namespace engine
