// Wobble engine — what the screen-space UI draws this frame, in order, in screen pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Engine;
class Graphic;

/// One thing to draw: a (rounded) rectangle of colour, or a text laid out in a rectangle.
/// Rectangles are screen pixels, origin bottom left. Colours carry the effective alpha (the
/// graphic's own, its drawing alpha and every canvas group above it).
struct UiDrawItem {
    enum class Kind : unsigned char { Panel, Label };

    Kind kind = Kind::Panel;
    const Graphic* graphic = nullptr;
    UiRect rect;
    Color color;
    float cornerRadius = 0.0f;  ///< pixels
    float depth = 0.0f;         ///< pixels of lip below the face
    bool pressed = false;       ///< a control on the face's object is held down
    std::string_view sprite;    ///< the image's sprite name; empty for plain colour
    // Labels:
    std::string_view text;
    int pixelSize = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
};

/// Gathers the draw items of every usable screen-space canvas, bottom canvas first and within
/// one canvas in hierarchy order (a parent before its children), skipping inactive objects,
/// disabled graphics and fully transparent ones. The item list is kept between frames, so a
/// steady UI gathers without allocating.
class UiDrawList {
public:
    void Gather(Engine& engine);
    const std::vector<UiDrawItem>& Items() const { return _items; }

private:
    std::vector<UiDrawItem> _items;
};

}  // namespace engine
