// Wobble engine — which UI element lies under a screen point.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Engine;
class Graphic;
class RectTransform;

/// The topmost graphic that takes pointer hits at `screenPoint` (pixels, origin bottom left)
/// over every usable screen-space canvas: later canvases in draw order first, and within a
/// canvas the element drawn last. Below them come the world-space canvases, each hit where the
/// ray from its event camera through the point meets its plane; the nearest canvas with a hit
/// wins (the 3D scene does not hide a canvas from the pointer). Null when the point is over no
/// such graphic. Rectangles are half-open, so a point on the seam of two widgets hits exactly
/// one. Allocates nothing.
Graphic* RaycastTopmost(Engine& engine, glm::vec2 screenPoint);

/// The walk over the canvases that game code falls back on for its own pointer-over-UI test:
/// for every screen-space canvas (overlay, or camera mode with its camera set) whose root
/// rectangle holds the point, the children are tested in order, each with the point taken into
/// the child's own space (minus its position, over its scale): a child whose rectangle holds it
/// is a hit when it carries a graphic that takes pointer hits, otherwise its own children are
/// tested the same way. Inactive children and objects without a rect transform are skipped;
/// world-space canvases take no part. Rectangles are half-open (min ≤ p < min + size).
bool CanvasWalkHit(Engine& engine, glm::vec2 screenPoint);

/// The element test of that walk for one parent element and a point in its own space.
bool ElementWalkHit(const RectTransform& parent, glm::vec2 localPoint);

}  // namespace engine
