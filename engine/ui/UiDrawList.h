// Wobble engine — what the screen-space UI draws this frame, in order, in screen pixels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;

/// One thing to draw: a (rounded) rectangle of colour, or a text laid out in a rectangle.
/// Rectangles are screen pixels, origin bottom left (canvas units of the canvas's own space for
/// the items of a world-space canvas, whose `pixelSize` is then the font size in those units).
/// Colours carry the effective alpha (the
/// graphic's own, its drawing alpha and every canvas group above it).
struct UiDrawItem {
    enum class Kind : unsigned char { Panel, Label };

    Kind kind = Kind::Panel;
    const Graphic* graphic = nullptr;
    UiRect rect;
    Color color;
    float cornerRadius = 0.0f;  ///< pixels
    float depth = 0.0f;         ///< pixels of lip below the face
    float unitScale = 1.0f;     ///< pixels per canvas unit (1 on a world-space canvas)
    bool pressed = false;       ///< a control on the face's object is held down
    std::string_view sprite;    ///< the image's sprite name; empty for plain colour
    // Labels:
    std::string_view text;
    int pixelSize = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
};

/// The items of one world-space canvas: `Items()[begin, end)`, rectangles in canvas units of
/// the canvas's own space, which its object's transform places in the world.
struct UiWorldBatch {
    const Canvas* canvas = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// Gathers the draw items of every usable screen-space canvas, bottom canvas first and within
/// one canvas in hierarchy order (a parent before its children), skipping inactive objects,
/// disabled graphics and fully transparent ones. The item list is kept between frames, so a
/// steady UI gathers without allocating.
///
/// World-space canvases are gathered apart (GatherWorld), because they are drawn inside each
/// camera's view of the scene rather than over it.
class UiDrawList {
public:
    void Gather(Engine& engine);
    const std::vector<UiDrawItem>& Items() const { return _items; }

    /// The items of every world-space canvas, one batch per canvas, in canvas units.
    void GatherWorld(Engine& engine);
    const std::vector<UiDrawItem>& WorldItems() const { return _worldItems; }
    const std::vector<UiWorldBatch>& WorldBatches() const { return _worldBatches; }

private:
    std::vector<UiDrawItem> _items;
    std::vector<UiDrawItem> _worldItems;
    std::vector<UiWorldBatch> _worldBatches;
};

}  // namespace engine
