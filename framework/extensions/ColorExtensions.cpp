// Wobble framework — colour helpers for materials.
#include "framework/extensions/ColorExtensions.h"

#include "engine/render/Material.h"

namespace tz::vesk::framework::extensions {

void ColorExtensions::SetAlpha(engine::Material& material, float alpha) {
    engine::Color color = material.GetColor();
    color.a = alpha;
    material.SetColor(color);
}

}  // namespace tz::vesk::framework::extensions
