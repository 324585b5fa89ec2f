// Wobble engine — physics layer names and their indices.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/SceneSource.h"

namespace engine {

/// Names for the 32 layers a scene object can be on. Layer 0 is "Default" from the start; the
/// rest come from content/layers.json. Scene data names layers by these names, and collision
/// masks are built from them. Reached through `Services::Get<LayerTable>()`.
class LayerTable {
public:
    static constexpr int LAYER_COUNT = 32;

    LayerTable();

    /// The layer named `name`, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    /// The name of `layer`; empty when the layer is unnamed or out of range.
    const std::string& LayerToName(int layer) const;
    /// Bit mask with one bit per named layer; unknown names add nothing.
    std::uint32_t MaskOf(std::initializer_list<std::string_view> names) const;

    /// Names `layer`. Fails for a layer outside 0..31, an empty name, or a name another layer
    /// already has.
    bool Define(int layer, std::string name);

    /// Adds the layers of a file shaped `{"layers": {"Default": 0, "UI": 5, ...}}`; "Default" must
    /// be there, and no other key than "layers" (and "//" comments). On an error
    /// nothing is changed and `error` names the file, the JSON pointer and what was expected.
    [[nodiscard]] bool LoadFile(const std::filesystem::path& file, LoadError& error);
    /// Same, naming the file `fileName` in messages (its content path, "layers.json").
    [[nodiscard]] bool LoadFile(const std::filesystem::path& file, std::string_view fileName,
                                LoadError& error);
    /// Same, from JSON text; `fileName` is used in messages.
    [[nodiscard]] bool LoadText(std::string_view text, std::string_view fileName, LoadError& error);

private:
    std::array<std::string, LAYER_COUNT> _names;
};

}  // namespace engine
