// Wobble engine — a text label placed in the world.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class TextAlignment : int { Left, Center, Right };

/// A single- or multi-line label drawn in the object's x/y plane, facing -z (towards a camera
/// that looks along +z at it), anchored at the object's position by `_alignment` horizontally
/// and centred vertically. A line is `_characterSize` local units high, so the object's scale
/// sizes the text as a whole; `_fontSize` is the pixel size the back end rasterises glyphs at,
/// which changes sharpness, not size.
class WorldText final : public Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int pixels) { _fontSize = pixels; }
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { _characterSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

    static void Reflect(TypeBuilder<WorldText>& type);

private:
    std::string _text;
    Color _color = Color::White();
    int _fontSize = 48;
    float _characterSize = 1.0f;
    TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::TextAlignment, {0, "Left"}, {1, "Center"}, {2, "Right"});
