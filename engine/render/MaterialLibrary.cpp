// Wobble engine — the shared materials, by name.
#include "engine/render/MaterialLibrary.h"

namespace engine {

// Keeps one process-wide list of materials, created on the first call, where lookup compares
// current names and a miss through Get adds an entry.
MaterialLibrary& MaterialLibrary::Instance() {
    static MaterialLibrary library;
    return library;
}

Material* MaterialLibrary::Find(std::string_view name) const {
    for (const auto& material : _materials)
        if (material->Name() == name) return material.get();
    return nullptr;
}

Material& MaterialLibrary::Define(std::string_view name, const Color& color) {
    Material& material = Get(name);
    material.SetColor(color);
    return material;
}

Material& MaterialLibrary::Get(std::string_view name) {
    if (Material* existing = Find(name)) return *existing;
    // Each material has its own heap allocation, so references handed out earlier survive growth
    // of the vector.
    _materials.push_back(std::make_unique<Material>(std::string(name)));
    return *_materials.back();
}

}  // namespace engine
