// Wobble engine — the base of everything drawn with materials.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

/// A renderer draws while it is enabled (the component's enabled flag) and its object is
/// active. It names its shared materials in data (`_materials`, looked up in the
/// MaterialLibrary); `_colorProperties`/`_colorValues` give the first material colour
/// overrides, which make it an instance from the start.
///
/// GetMaterial makes (once) and returns this renderer's own instance of a slot, which it owns
/// and destroys with itself; GetSharedMaterial returns what is drawn without copying.
class Renderer : public Component {
public:
    std::size_t MaterialCount() const;
    /// This renderer's own instance of slot `index`, copied from the shared material on first
    /// use; null when there is no such slot.
    Material* GetMaterial(std::size_t index = 0);
    /// The material drawn in slot `index` (the instance once there is one); null when there is
    /// no such slot. Changing it changes every renderer that shares it.
    Material* GetSharedMaterial(std::size_t index = 0) const;
    /// Points slot `index` at the shared material `name`, dropping any instance of the slot;
    /// slots up to `index` are added as needed.
    void SetSharedMaterial(std::size_t index, std::string_view name);
    const std::vector<std::string>& MaterialNames() const { return _materials; }

    /// Bounds in the object's local space.
    virtual Bounds LocalBounds() const = 0;
    /// World-space axis-aligned bounds: the local box carried by the object's transform.
    Bounds WorldBounds() const;

    static void Reflect(TypeBuilder<Renderer>& type);

protected:
    void OnDestroy() override;

private:
    struct Slot {
        Ref<Material> shared;
        std::unique_ptr<Material> instance;
    };
    void EnsureSlots() const;
    Material& SharedOf(const Slot& slot, std::size_t index) const;

    std::vector<std::string> _materials{"Default"};
    std::vector<std::string> _colorProperties;
    std::vector<Color> _colorValues;

    // Built on first use from the fields above; never copied, so a clone builds its own.
    mutable std::vector<Slot> _slots;
    mutable bool _slotsBuilt = false;
};

}  // namespace engine
