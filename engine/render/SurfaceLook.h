// Wobble engine — how a material's surface is shaded: the look a renderer gives it by name.
#pragma once

#include <string_view>

#include "engine/core/Color.h"

namespace engine {

/// The kinds of surface the window's renderer shades differently.
enum class SurfaceKind : int {
    Matte = 0,  ///< painted plastic: diffuse with a soft highlight
    Jelly = 1,  ///< translucent and glossy, with a rim and light through the body
    Road = 2,   ///< asphalt with lane marks that slide by and striped kerbs
    Metal = 3,  ///< blades, hammers, presses: dark, sharp highlights
    Gem = 4,    ///< diamonds: very glossy, bright rim, faint glow
    Glow = 5,   ///< flames and lit numbers: mostly their own light
    Strip = 6,  ///< growth and melt surfaces: wet and glossy under their pattern
    Gate = 7,   ///< the finish row's gates: bright frames with a clear face
};

/// What a material looks like. `color` replaces the material's main colour only when the
/// material leaves it white (content that names a look without colouring it); `gloss` is 0 for
/// a dull surface up to 1 for a mirror-like one.
struct SurfaceLook {
    SurfaceKind kind = SurfaceKind::Matte;
    Color color = Color::White();
    float gloss = 0.25f;
    bool replacesWhite = false;
};

/// The look for a material, found from its name and, for materials every track object shares
/// ("Track", "Default"), from the object's name; `layerHint` is the object's layer name
/// ("Positive", "Negative", "Obstacle", "Enemy" or empty). Matching ignores case and looks for
/// words inside the names ("Grinder Blade" is metal), so a new template gets a fitting look
/// without a change here.
SurfaceLook LookFor(std::string_view materialName, std::string_view objectName,
                    std::string_view layerHint);

/// Strips the " (Instance)" a renderer's own copy of a shared material carries.
std::string_view BaseMaterialName(std::string_view materialName);

}  // namespace engine
