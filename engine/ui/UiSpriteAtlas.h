// Wobble engine — the UI's pictures: one atlas of sprites drawn procedurally at start.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

/// One picture of the atlas. `cell` is in atlas pixels (origin top left, rows down). `border`
/// (left, bottom, right, top, atlas pixels) marks the nine-slice: the corners keep their size,
/// the edges stretch along one axis and the middle along both, so one rounded panel serves every
/// size. A sprite without a border stretches whole.
struct UiSprite {
    std::string_view name;
    UiRect cell;
    glm::vec4 border{0.0f};

    bool IsSliced() const { return border != glm::vec4(0.0f); }
};

/// The sprites an Image may name in its `_sprite`:
///
/// | name | picture | sliced |
/// |---|---|---|
/// | "panel" | white rounded panel with a soft rim | yes |
/// | "button" | white rounded face, a shade darker along the bottom | yes |
/// | "pill" | white capsule (round ends) | yes |
/// | "circle" | white disc | no |
/// | "ring" | white ring | no |
/// | "diamond" | a cut gem in greys (tinted by the colour) | no |
/// | "gear" | a gear wheel | no |
/// | "check", "cross" | a tick and a cross | no |
/// | "toggle_on", "toggle_off" | a switch: green track, knob right / grey track, knob left | no |
/// | "arrow_left", "arrow_right" | arrow heads | no |
///
/// White pictures take the image's colour; the switch faces carry their own colours and are
/// meant for a white image. Drawing them in code rather than shipping image files keeps the
/// build free of an image library and every picture sharp at the atlas's size. The pixels are
/// straight (not premultiplied) RGBA, made once when the atlas is built.
class UiSpriteAtlas {
public:
    static constexpr int SIZE = 512;

    UiSpriteAtlas();

    /// The sprite of that name, or null.
    const UiSprite* Find(std::string_view name) const;
    const std::vector<UiSprite>& Sprites() const { return _sprites; }
    /// SIZE × SIZE pixels, rows top first, four bytes each.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// The RGBA pixel at atlas coordinates (x, y), top left origin.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;

private:
    void Store(int x, int y, const glm::vec4& premultiplied);

    std::vector<UiSprite> _sprites;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace engine
