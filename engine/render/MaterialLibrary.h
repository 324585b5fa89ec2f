// Wobble engine — the shared materials, by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

/// Shared materials that renderers name in their data ("Jelly", "Enemy", "Track"). Asking for
/// a name that was never defined makes a white material of that name, so content may name a
/// look the back end does not know yet and still get something drawn.
///
/// One library per process, like the type registry: materials are assets, not scene state.
/// Renderers hold Refs to shared materials, so `Clear` (tests) leaves no dangling pointer: a
/// renderer whose shared material went away falls back to a fresh one of the same name.
class MaterialLibrary {
public:
    static MaterialLibrary& Instance();

    /// Defines (or replaces the properties of) the shared material `name`.
    Material& Define(std::string_view name, const Color& color = Color::White());
    /// The shared material `name`, made white when it was never defined.
    Material& Get(std::string_view name);
    Material* Find(std::string_view name) const;
    void Clear() { _materials.clear(); }

private:
    std::vector<std::unique_ptr<Material>> _materials;
};

}  // namespace engine
