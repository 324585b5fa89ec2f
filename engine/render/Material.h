// Wobble engine — a material: a name and named colour properties a shader reads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

/// Colour properties by name ("_Color" is the main colour). Shared materials live in the
/// MaterialLibrary; a renderer that changes its material first makes its own instance (a copy
/// named "<name> (Instance)"), so changing one enemy's colour never repaints the others.
///
/// A Material is an Object: tweens and delayed calls that write a property hold a
/// Ref<Material> and stop when the instance (and with it its renderer) is gone.
class Material final : public Object {
public:
    static constexpr std::string_view MAIN_COLOR = "_Color";

    explicit Material(std::string name = "Default", Color color = Color::White());

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool HasProperty(std::string_view property) const;
    /// The property's colour, or white (with a warning) when the material has no such
    /// property, so a missing property in content never crashes a fade.
    Color GetColor(std::string_view property) const;
    /// Sets (adding when absent) a colour property.
    void SetColor(std::string_view property, const Color& color);
    /// The main colour, "_Color".
    Color GetColor() const { return GetColor(MAIN_COLOR); }
    void SetColor(const Color& color) { SetColor(MAIN_COLOR, color); }

    /// Name/value pairs in the order they were first set.
    const std::vector<std::pair<std::string, Color>>& ColorProperties() const { return _colors; }

    /// A copy with the same properties; `name` defaults to "<name> (Instance)".
    std::unique_ptr<Material> Clone(std::string name = {}) const;
    /// True for a copy made by Clone.
    bool IsInstance() const { return _isInstance; }

private:
    std::string _name;
    std::vector<std::pair<std::string, Color>> _colors;
    bool _isInstance = false;
};

}  // namespace engine
