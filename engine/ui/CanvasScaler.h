// Wobble engine — how a canvas's units relate to screen pixels.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class ScaleMode : int {
    /// One canvas unit is `_scaleFactor` pixels.
    ConstantPixelSize = 0,
    /// Canvas units are pixels of the reference resolution, scaled to the screen.
    ScaleWithScreenSize = 1,
};

enum class ScreenMatchMode : int {
    /// Blend the width and height ratios on a log scale by `_matchWidthOrHeight` (0 width,
    /// 1 height).
    MatchWidthOrHeight = 0,
    /// The smaller ratio: the whole reference rectangle always fits on the screen, and the
    /// canvas grows on the other axis.
    Expand = 1,
    /// The larger ratio: the canvas never exceeds the reference on either axis.
    Shrink = 2,
};

/// Sits next to a root Canvas. With the defaults a design made for a 1080 × 1920 portrait
/// screen keeps its proportions on any window, and with `_useSafeArea` the canvas lays out in
/// the part of the screen that the device leaves uncovered.
class CanvasScaler final : public Component {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    /// Screen pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFactorFor(glm::vec2 screen) const;
    bool UseSafeArea() const { return _useSafeArea; }

    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float _scaleFactor = 1.0f;
    glm::vec2 _referenceResolution = REFERENCE_RESOLUTION;
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::Expand;
    float _matchWidthOrHeight = 0.5f;
    bool _useSafeArea = true;

    static void Reflect(TypeBuilder<CanvasScaler>& type);
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::ScaleMode, {0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"});
WOBBLE_ENUM_NAMES(engine::ScreenMatchMode, {0, "MatchWidthOrHeight"}, {1, "Expand"}, {2, "Shrink"});
