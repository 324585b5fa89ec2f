// Wobble engine — a UI text label.
#pragma once

#include <string>

#include "engine/render/WorldText.h"  // TextAlignment, shared with world labels
#include "engine/ui/Graphic.h"

namespace engine {

/// One or more lines of text in its rectangle, centred vertically and aligned horizontally by
/// `_alignment`. `_fontSize` is in canvas units (reference pixels under a scaling canvas), so the
/// renderer rasterises at font size × scale factor screen pixels and the text stays crisp at any
/// window size. Labels take no pointer hits unless the data says so.
class Text final : public Graphic {
public:
    Text() { _raycastTarget = false; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    TextAlignment Alignment() const { return _alignment; }

    static void Reflect(TypeBuilder<Text>& type);

    std::string _text;
    int _fontSize = 48;
    TextAlignment _alignment = TextAlignment::Center;
    bool _bold = false;
};

}  // namespace engine
