// Wobble framework — colour helpers for materials and UI graphics.
#include "framework/extensions/ColorExtensions.h"

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

namespace tz::vesk::framework::extensions {

void ColorExtensions::SetAlpha(engine::Material& material, float alpha) {
    engine::Color color = material.GetColor();
    color.a = alpha;
    material.SetColor(color);
}

void ColorExtensions::SetAlpha(engine::Graphic& graphic, float alpha) {
    engine::Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
}

}  // namespace tz::vesk::framework::extensions
