// Wobble engine — easing curves: how a tween's progress maps to the share of its change.
#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// The standard easing curves. `Unset` stands for the facility's default, DEFAULT_EASE.
/// The numeric values are stored in data; append new curves at the end.
enum class Ease : int {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve of every tween that does not choose one: quadratic ease-out.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
/// Overshoot of the Back curves (about 10 % past the end).
inline constexpr float DEFAULT_BACK_OVERSHOOT = 1.70158f;
/// Amplitude of the Elastic curves; values below 1 act as 1.
inline constexpr float DEFAULT_ELASTIC_AMPLITUDE = 1.0f;
/// Period 0 means the standard period of the Elastic curves: 0.3 (In, Out), 0.45 (InOut).
inline constexpr float DEFAULT_ELASTIC_PERIOD = 0.0f;

/// The first shape parameter `EvaluateEase` uses for `ease` when none is given: the overshoot
/// for Back curves, the amplitude for Elastic ones, unused (0) otherwise.
float DefaultEaseParameter(Ease ease);

/// Share of the change reached at progress `t` (0..1). Ends are exact: t <= 0 gives 0 and
/// t >= 1 gives 1 for every curve. Back and Elastic curves leave [0, 1] in between.
/// `overshootOrAmplitude` is the Back overshoot or the Elastic amplitude; `period` is the Elastic
/// period (0 for the standard one). Unset evaluates as DEFAULT_EASE.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period = 0.0f);
inline float EvaluateEase(Ease ease, float t) {
    return EvaluateEase(ease, t, DefaultEaseParameter(ease), 0.0f);
}

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::Ease, {0, "Unset"}, {1, "Linear"}, {2, "InSine"}, {3, "OutSine"},
                  {4, "InOutSine"}, {5, "InQuad"}, {6, "OutQuad"}, {7, "InOutQuad"}, {8, "InCubic"},
                  {9, "OutCubic"}, {10, "InOutCubic"}, {11, "InQuart"}, {12, "OutQuart"},
                  {13, "InOutQuart"}, {14, "InQuint"}, {15, "OutQuint"}, {16, "InOutQuint"},
                  {17, "InExpo"}, {18, "OutExpo"}, {19, "InOutExpo"}, {20, "InCirc"},
                  {21, "OutCirc"}, {22, "InOutCirc"}, {23, "InElastic"}, {24, "OutElastic"},
                  {25, "InOutElastic"}, {26, "InBack"}, {27, "OutBack"}, {28, "InOutBack"},
                  {29, "InBounce"}, {30, "OutBounce"}, {31, "InOutBounce"});
