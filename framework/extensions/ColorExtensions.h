// Wobble framework — colour helpers for materials and UI graphics.
#pragma once

namespace engine {
class Graphic;
class Material;
}  // namespace engine

namespace tz::vesk::framework::extensions {

class ColorExtensions {
public:
    /// Replaces the alpha of the material's main colour, keeping red, green and blue. `alpha` is
    /// not clamped.
    static void SetAlpha(engine::Material& material, float alpha);
    /// The same for the colour of a UI graphic.
    static void SetAlpha(engine::Graphic& graphic, float alpha);
};

}  // namespace tz::vesk::framework::extensions
