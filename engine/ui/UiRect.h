// Wobble engine — an axis-aligned rectangle of the UI layer.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// A rectangle by its minimum corner and its size (both in the units of the space it is given in).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    /// Half-open on both axes: min ≤ p < min + size. Two rectangles that share an edge never
    /// both contain a point on it, so a click on a seam reaches exactly one widget.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x < min.x + size.x && p.y >= min.y && p.y < min.y + size.y;
    }
    /// True when the two share any area (touching edges do not count).
    bool Overlaps(const UiRect& other) const {
        return min.x < other.min.x + other.size.x && other.min.x < min.x + size.x &&
               min.y < other.min.y + other.size.y && other.min.y < min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
