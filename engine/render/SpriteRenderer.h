// Wobble engine — a flat, tinted image in the world.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Renderer.h"

namespace engine {

/// Draws the sprite `_sprite` (a name the back end maps to an image; empty is a plain quad) as
/// a `_size` rectangle in the object's x/y plane, tinted by `_color`.
class SpriteRenderer final : public Renderer {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    const glm::vec2& Size() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }

    Bounds LocalBounds() const override { return {{0, 0, 0}, {_size.x, _size.y, 0}}; }

    static void Reflect(TypeBuilder<SpriteRenderer>& type);

private:
    std::string _sprite;
    Color _color = Color::White();
    glm::vec2 _size{1.0f, 1.0f};
};

}  // namespace engine
