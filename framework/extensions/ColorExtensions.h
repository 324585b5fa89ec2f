// Wobble framework — colour helpers for materials.
#pragma once

namespace engine {
class Material;
}

namespace tz::vesk::framework::extensions {

class ColorExtensions {
public:
    /// Replaces the alpha of the material's main colour, keeping red, green and blue. `alpha` is
    /// not clamped.
    static void SetAlpha(engine::Material& material, float alpha);
};

}  // namespace tz::vesk::framework::extensions
