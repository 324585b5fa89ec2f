// Wobble engine — how a canvas's units relate to screen pixels.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeInfo.h"

namespace engine {

// Yields either the fixed factor or one made from the screen-to-reference ratios, falling back to
// 1 when a size or the factor is not positive, because screen points are divided by the result.
float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize)
        return _scaleFactor > 0.0f ? _scaleFactor : 1.0f;
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float widthRatio = screen.x / _referenceResolution.x;
    const float heightRatio = screen.y / _referenceResolution.y;
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand:
            // A 1080 × 2400 screen against 1080 × 1920 has ratios 1 and 1.25; taking 1 leaves the
            // canvas 1080 × 2400 units.
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending on a log scale treats a doubling and a halving alike.
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, which cancel to a scale of 1; a plain
    // average would give 1.25.
    const float logScale = std::log2(widthRatio) * (1.0f - match) + std::log2(heightRatio) * match;
    return std::exp2(logScale);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
    type.Field<&CanvasScaler::_uiScaleMode>("_uiScaleMode")
        .Field<&CanvasScaler::_scaleFactor>("_scaleFactor")
        .Field<&CanvasScaler::_referenceResolution>("_referenceResolution")
        .Field<&CanvasScaler::_screenMatchMode>("_screenMatchMode")
        .Field<&CanvasScaler::_matchWidthOrHeight>("_matchWidthOrHeight")
        .Field<&CanvasScaler::_useSafeArea>("_useSafeArea");
}

}  // namespace engine
