// Wobble engine — the base of everything drawn with materials.
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

// Turns the material names held in data into materials on demand, and gives a renderer private
// copies where it needs them. `_slots` is derived from `_materials` by EnsureSlots, which the slot
// accessors run first; SetSharedMaterial then changes both together, and OnDestroy resets the
// slots. Once a slot has an instance, that instance is what gets drawn in place of the shared
// material.
void Renderer::EnsureSlots() const {
    if (_slotsBuilt) return;
    _slotsBuilt = true;
    _slots.clear();
    _slots.resize(_materials.size());
    for (std::size_t i = 0; i < _materials.size(); ++i)
        _slots[i].shared = Ref<Material>(MaterialLibrary::Instance().Get(_materials[i]));
    if (_colorProperties.empty() || _slots.empty()) return;
    if (_colorProperties.size() != _colorValues.size())
        Log::Warning(
            "Renderer: _colorProperties and _colorValues differ in length; the extra "
            "entries are ignored");
    Slot& first = _slots.front();
    // Overrides go into a clone, because writing them to the shared material would recolour every
    // renderer that uses it.
    first.instance = SharedOf(first, 0).Clone();
    // Pairs are matched by position up to the shorter list: three names with two values set two
    // colours.
    const std::size_t count = std::min(_colorProperties.size(), _colorValues.size());
    for (std::size_t i = 0; i < count; ++i)
        first.instance->SetColor(_colorProperties[i], _colorValues[i]);
}

Material& Renderer::SharedOf(const Slot& slot, std::size_t index) const {
    if (Material* shared = slot.shared.Get()) return *shared;
    // The library was cleared under us: take the material of that name afresh.
    Material& fresh = MaterialLibrary::Instance().Get(_materials[index]);
    _slots[index].shared = Ref<Material>(fresh);
    return fresh;
}

std::size_t Renderer::MaterialCount() const {
    return _materials.size();
}

Material* Renderer::GetMaterial(std::size_t index) {
    EnsureSlots();
    if (index >= _slots.size()) return nullptr;
    Slot& slot = _slots[index];
    // Cloned on the first call only; later calls return the same pointer, so earlier changes to it
    // are kept.
    if (!slot.instance) slot.instance = SharedOf(slot, index).Clone();
    return slot.instance.get();
}

Material* Renderer::GetSharedMaterial(std::size_t index) const {
    EnsureSlots();
    if (index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[index];
    return slot.instance ? slot.instance.get() : &SharedOf(slot, index);
}

void Renderer::SetSharedMaterial(std::size_t index, std::string_view name) {
    EnsureSlots();
    if (index >= _materials.size()) {
        // Growing from one slot to index 3 also names slots 1 and 2 "Default".
        _materials.resize(index + 1, "Default");
        _slots.resize(index + 1);
    }
    _materials[index] = std::string(name);
    _slots[index].instance.reset();
    _slots[index].shared = Ref<Material>(MaterialLibrary::Instance().Get(name));
    for (Slot& slot : _slots)
        if (!slot.shared) slot.shared = Ref<Material>(MaterialLibrary::Instance().Get("Default"));
}

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(GetTransform().LocalToWorld());
}

void Renderer::OnDestroy() {
    // Instances die with their renderer; Refs that tweens hold to them go null here.
    _slots.clear();
    // Lets a later access rebuild the slots from the data fields.
    _slotsBuilt = false;
}

void Renderer::Reflect(TypeBuilder<Renderer>& type) {
    type.Field<&Renderer::_materials>("_materials")
        .Field<&Renderer::_colorProperties>("_colorProperties")
        .Field<&Renderer::_colorValues>("_colorValues");
}

}  // namespace engine
