// Wobble engine — a UI picture: a sprite, or a plain (optionally rounded) panel of colour.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// Fills its rectangle with `_sprite` (a picture of UiSpriteAtlas, nine-sliced where the sprite
/// has borders; an empty or unknown name draws plain colour) tinted by its colour.
/// `_cornerRadius` rounds the corners of plain colour and `_depth` draws a darker lip of that
/// many canvas units under it, which makes buttons look pressable (a pressed button sinks onto
/// its lip). Both are in canvas units.
class Image final : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    /// An empty name removes the picture.
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    float CornerRadius() const { return _cornerRadius; }
    float Depth() const { return _depth; }

    static void Reflect(TypeBuilder<Image>& type);

    std::string _sprite;
    float _cornerRadius = 0.0f;
    float _depth = 0.0f;
};

}  // namespace engine
