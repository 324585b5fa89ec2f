// Wobble engine — which UI element lies under a screen point.
#include "engine/ui/UiRaycast.h"

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasElementTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

void Visit(const Transform& transform, const UiLayout* parent, glm::vec2 canvasPoint,
           Graphic*& hit);

/// An element laid out (`rect` null: an object without one) and then its children.
void VisitLaidOut(const SceneObject& object, const RectTransform* rect, const UiLayout& layout,
                  glm::vec2 canvasPoint, Graphic*& hit) {
    // The rectangle is tested first: most elements lie away from the point, and asking whether
    // a graphic takes hits walks every canvas group above it.
    if (rect && layout.CanvasRect().Contains(canvasPoint)) {
        if (Graphic* graphic = object.GetComponent<Graphic>();
            graphic && graphic->AcceptsPointerHits())
            hit = graphic;
    }
    for (const Transform* child : object.GetTransform().Children())
        Visit(*child, rect ? &layout : nullptr, canvasPoint, hit);
}

/// Depth first in hierarchy order, so the last hit is the one drawn on top. `parent` is the
/// layout of the parent object's element (null when it has none); each element is laid out
/// once, from its parent's layout, rather than up the chain for every hit test.
void Visit(const Transform& transform, const UiLayout* parent, glm::vec2 canvasPoint,
           Graphic*& hit) {
    const SceneObject& object = transform.Owner();
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    UiLayout layout;
    if (rect) layout = parent ? rect->LayoutUnder(parent) : rect->Layout();
    VisitLaidOut(object, rect, layout, canvasPoint, hit);
}

/// The walk from a root screen-space canvas, over the elements the canvas keeps (the same
/// elements in the same order as Visit, without looking their components up). The canvas's own
/// element lays out on the rectangle the mapping already holds (Layout() would find the canvas
/// and its scaler again for it).
Graphic* VisitScreenCanvas(const Canvas& canvas, const CanvasScreenMapping& mapping,
                           glm::vec2 canvasPoint) {
    CanvasElementTree& tree = canvas.KeptElements();
    const std::vector<CanvasElementTree::Element>& elements = tree.ElementsUnder(canvas.Owner());
    std::vector<UiLayout>& layouts = tree.Layouts();
    Graphic* hit = nullptr;
    const auto count = static_cast<std::uint32_t>(elements.size());
    for (std::uint32_t i = 0; i < count;) {
        const CanvasElementTree::Element& element = elements[i];
        if (!element.object->ActiveInHierarchy()) {
            i = element.end;
            continue;
        }
        if (const RectTransform* rect = element.rect) {
            UiLayout& layout = layouts[i];
            if (element.parent == CanvasElementTree::NO_PARENT)
                layout = UiLayout{mapping.rootRect};
            else if (elements[element.parent].rect)
                layout = rect->LayoutUnder(&layouts[element.parent]);
            else
                layout = rect->Layout();
            // As in VisitLaidOut: the rectangle before the walk over the canvas groups.
            if (element.graphic && layout.CanvasRect().Contains(canvasPoint) &&
                element.graphic->AcceptsPointerHits())
                hit = element.graphic;
        }
        ++i;
    }
    return hit;
}

/// The element walk with the parent's rectangle carried down. Below a canvas no child is a
/// canvas root, so its rectangle follows from the parent's alone.
bool ElementWalk(const RectTransform& parent, const UiRect& parentRect, bool underCanvas,
                 glm::vec2 localPoint) {
    const UiLayout parentLayout{parentRect, glm::vec2(0.0f), glm::vec2(1.0f)};
    for (const Transform* childTransform : parent.GetTransform().Children()) {
        const SceneObject& child = childTransform->Owner();
        if (!child.ActiveInHierarchy()) continue;
        const RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        glm::vec2 position;
        UiRect own;
        if (underCanvas || !rect->IsCanvasRoot()) {
            position = rect->LocalPositionIn(parentRect);
            own = rect->LayoutUnder(&parentLayout).rect;
        } else {
            position = rect->LocalPosition();
            own = rect->Rect();
        }
        glm::vec2 q = localPoint - position;
        const glm::vec2 scale = rect->LocalScale();
        if (scale.x != 0.0f && scale.y != 0.0f) q /= scale;
        if (!own.Contains(q)) continue;
        const Graphic* graphic = child.GetComponent<Graphic>();
        if (graphic && graphic->Enabled() && graphic->RaycastTarget()) return true;
        if (ElementWalk(*rect, own, true, q)) return true;
    }
    return false;
}

/// ElementWalk from a canvas's element over the elements the canvas keeps, `parentIndex` the
/// parent's. Below a canvas no child is a canvas root.
bool KeptElementWalk(const std::vector<CanvasElementTree::Element>& elements,
                     std::uint32_t parentIndex, const UiRect& parentRect, glm::vec2 localPoint) {
    const UiLayout parentLayout{parentRect, glm::vec2(0.0f), glm::vec2(1.0f)};
    const std::uint32_t end = elements[parentIndex].end;
    for (std::uint32_t i = parentIndex + 1; i < end; i = elements[i].end) {
        const CanvasElementTree::Element& element = elements[i];
        const RectTransform* rect = element.rect;
        if (!rect || !element.object->ActiveInHierarchy()) continue;
        const glm::vec2 position = rect->LocalPositionIn(parentRect);
        const UiRect own = rect->LayoutUnder(&parentLayout).rect;
        glm::vec2 q = localPoint - position;
        const glm::vec2 scale = rect->LocalScale();
        if (scale.x != 0.0f && scale.y != 0.0f) q /= scale;
        if (!own.Contains(q)) continue;
        const Graphic* graphic = element.graphic;
        if (graphic && graphic->Enabled() && graphic->RaycastTarget()) return true;
        if (KeptElementWalk(elements, i, own, q)) return true;
    }
    return false;
}

}  // namespace

Graphic* RaycastTopmost(Engine& engine, glm::vec2 screenPoint) {
    UiSystem* ui = UiSystem::Find(engine);
    if (!ui) return nullptr;
    const auto& canvases = ui->Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (!canvas->IsScreenSpaceUsable()) continue;
        const CanvasScreenMapping mapping = canvas->ScreenMapping();
        if (Graphic* hit = VisitScreenCanvas(*canvas, mapping, mapping.ToCanvas(screenPoint)))
            return hit;
    }
    // World-space canvases lie under every screen-space one; among them the nearest along the
    // pointer's ray wins, as it is the one drawn in front.
    Graphic* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Canvas* canvas : canvases) {
        if (canvas->GetRenderMode() != RenderMode::WorldSpace) continue;
        glm::vec2 local;
        float distance = 0.0f;
        if (!canvas->RayToCanvas(screenPoint, local, distance)) continue;
        if (nearest && distance >= nearestDistance) continue;
        Graphic* hit = nullptr;
        Visit(canvas->GetTransform(), nullptr, local, hit);
        if (hit) {
            nearest = hit;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool ElementWalkHit(const RectTransform& parent, glm::vec2 localPoint) {
    return ElementWalk(parent, parent.Rect(), parent.GetCanvas() != nullptr, localPoint);
}

bool CanvasWalkHit(Engine& engine, glm::vec2 screenPoint) {
    UiSystem* ui = UiSystem::Find(engine);
    if (!ui) return false;
    for (const Canvas* canvas : ui->Canvases()) {
        if (!canvas->IsScreenSpaceUsable()) continue;
        const std::vector<CanvasElementTree::Element>& elements =
            canvas->KeptElements().ElementsUnder(canvas->Owner());
        if (!elements.front().rect) continue;
        const CanvasScreenMapping mapping = canvas->ScreenMapping();
        const glm::vec2 local = mapping.ToCanvas(screenPoint);
        const UiRect& root = mapping.rootRect;
        if (root.Contains(local) && KeptElementWalk(elements, 0, root, local)) return true;
    }
    return false;
}

}  // namespace engine
