// Wobble engine — how a material's surface is shaded.
#include "engine/render/SurfaceLook.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

// Matches a substring, not a whole word, so "saw" is also found in "Seesaw". An empty word is
// found in every text.
bool ContainsWord(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the cast to unsigned char.
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    // The bound adds to i rather than subtracting sizes, so it cannot wrap below zero.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < word.size() && same; ++j)
            same = lower(text[i + j]) == lower(word[j]);
        if (same) return true;
    }
    return false;
}

// One row of the table below. Both sides are lowercased when compared, so the case of the word has
// no effect.
struct NamedLook {
    std::string_view word;
    SurfaceLook look;
};

constexpr Color Rgb(float r, float g, float b) {
    return Color{r, g, b, 1.0f};
}

// Earlier entries win: "DiamondGate" is a gate before it is a gem.
const std::array<NamedLook, 20> NAMED_LOOKS = {{
    {"jelly", {SurfaceKind::Jelly, Rgb(0.31f, 0.84f, 0.36f), 0.9f, true}},
    {"road", {SurfaceKind::Road, Rgb(0.35f, 0.37f, 0.40f), 0.12f, true}},
    {"gate", {SurfaceKind::Gate, Rgb(0.98f, 0.78f, 0.20f), 0.5f, true}},
    {"finish", {SurfaceKind::Gate, Rgb(0.98f, 0.78f, 0.20f), 0.5f, true}},
    {"multiplier", {SurfaceKind::Gate, Rgb(0.98f, 0.78f, 0.20f), 0.5f, true}},
    {"diamond", {SurfaceKind::Gem, Rgb(0.35f, 0.85f, 1.0f), 1.0f, true}},
    {"gem", {SurfaceKind::Gem, Rgb(0.35f, 0.85f, 1.0f), 1.0f, true}},
    {"flame", {SurfaceKind::Glow, Rgb(1.0f, 0.55f, 0.12f), 0.0f, true}},
    {"fire", {SurfaceKind::Glow, Rgb(1.0f, 0.55f, 0.12f), 0.0f, true}},
    {"nozzle", {SurfaceKind::Metal, Rgb(0.30f, 0.31f, 0.34f), 0.7f, true}},
    {"grinder", {SurfaceKind::Metal, Rgb(0.72f, 0.74f, 0.78f), 0.85f, true}},
    {"blade", {SurfaceKind::Metal, Rgb(0.78f, 0.80f, 0.84f), 0.9f, true}},
    {"saw", {SurfaceKind::Metal, Rgb(0.78f, 0.80f, 0.84f), 0.9f, true}},
    {"hammer", {SurfaceKind::Metal, Rgb(0.55f, 0.30f, 0.22f), 0.6f, true}},
    {"press", {SurfaceKind::Metal, Rgb(0.46f, 0.48f, 0.54f), 0.7f, true}},
    {"metal", {SurfaceKind::Metal, Rgb(0.62f, 0.64f, 0.68f), 0.8f, true}},
    {"enemy", {SurfaceKind::Matte, Rgb(0.86f, 0.28f, 0.34f), 0.45f, true}},
    {"wall", {SurfaceKind::Matte, Rgb(0.93f, 0.62f, 0.30f), 0.3f, true}},
    {"plate", {SurfaceKind::Matte, Rgb(0.95f, 0.95f, 0.95f), 0.2f, false}},
    {"track", {SurfaceKind::Matte, Rgb(0.90f, 0.56f, 0.32f), 0.3f, true}},
}};

}  // namespace

// The result is a view into the caller's characters and lives no longer than they do. Repeated
// suffixes all go: "Jelly (Instance) (Instance)" becomes "Jelly".
std::string_view BaseMaterialName(std::string_view materialName) {
    constexpr std::string_view INSTANCE = " (Instance)";
    // The size test must come first: on a shorter name the subtraction would wrap and substr would
    // throw.
    while (materialName.size() >= INSTANCE.size() &&
           materialName.substr(materialName.size() - INSTANCE.size()) == INSTANCE)
        materialName.remove_suffix(INSTANCE.size());
    return materialName;
}

// Decides in a fixed order: the two strip layers, then the names, then the remaining layer hints,
// then the warm default.
SurfaceLook LookFor(std::string_view materialName, std::string_view objectName,
                    std::string_view layerHint) {
    const std::string_view material = BaseMaterialName(materialName);
    // Growth and melt surfaces are known by their layer whatever they are called.
    if (layerHint == "Positive" || layerHint == "Negative") {
        // replacesWhite is false, so a strip keeps the colour its material has, even white.
        SurfaceLook strip{SurfaceKind::Strip, Rgb(0.9f, 0.9f, 0.9f), 0.6f, false};
        return strip;
    }
    // The material's own name first; a shared catch-all material ("Track", "Default") says
    // less about the object than the object's name does.
    const bool generic =
        material.empty() || ContainsWord(material, "track") || ContainsWord(material, "default");
    // The name is the outer loop, so a hit in an earlier name beats a higher table row in a later
    // one. Material "Track" on object "Grinder Blade" is generic: the object name is tried first
    // and stops at "grinder", gloss 0.85. On object "Box" the first pass finds nothing and the
    // second takes the "track" row. One name is tried twice, which changes nothing.
    for (const std::string_view name : {generic ? objectName : material, material, objectName})
        for (const NamedLook& named : NAMED_LOOKS)
            if (ContainsWord(name, named.word)) return named.look;
    // Same values as the "metal" row, so an unnamed obstacle matches named metal; change both
    // together.
    if (layerHint == "Obstacle") return {SurfaceKind::Metal, Rgb(0.62f, 0.64f, 0.68f), 0.8f, true};
    // Same values as the "enemy" row, for enemies whose names say nothing.
    if (layerHint == "Enemy") return {SurfaceKind::Matte, Rgb(0.86f, 0.28f, 0.34f), 0.45f, true};
    // Anything else white gets a warm paint rather than a bare white box.
    return {SurfaceKind::Matte, Rgb(0.93f, 0.68f, 0.42f), 0.3f, true};
}

}  // namespace engine
