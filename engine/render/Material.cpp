// Wobble engine — a material: a name and named colour properties a shader reads.
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

// Keeps colours as an ordered list of name and value pairs searched front to back, which the
// constructor seeds with the main colour so that lookup succeeds from the start.
Material::Material(std::string name, Color color) : _name(std::move(name)) {
    _colors.emplace_back(std::string(MAIN_COLOR), color);
}

bool Material::HasProperty(std::string_view property) const {
    for (const auto& [name, value] : _colors)
        if (name == property) return true;
    return false;
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& [name, value] : _colors)
        if (name == property) return value;
    Log::Warning("Material '" + _name + "' has no property '" + std::string(property) + "'");
    return Color::White();
}

// Overwrites in place, so names stay unique and a property keeps its position in the list.
void Material::SetColor(std::string_view property, const Color& color) {
    for (auto& [name, value] : _colors) {
        if (name == property) {
            value = color;
            return;
        }
    }
    _colors.emplace_back(std::string(property), color);
}

std::unique_ptr<Material> Material::Clone(std::string name) const {
    auto copy = std::make_unique<Material>(name.empty() ? _name + " (Instance)" : std::move(name));
    // Replaces the white main colour the constructor just added, so the copy holds exactly the
    // source's properties.
    copy->_colors = _colors;
    copy->_isInstance = true;
    return copy;
}

}  // namespace engine
