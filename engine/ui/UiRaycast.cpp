// Wobble engine — which UI element lies under a screen point.
#include "engine/ui/UiRaycast.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

/// Depth first in hierarchy order, so the last hit is the one drawn on top.
void Visit(const Transform& transform, glm::vec2 canvasPoint, Graphic*& hit) {
    const SceneObject& object = transform.Owner();
    if (!object.ActiveInHierarchy()) return;
    if (Graphic* graphic = object.GetComponent<Graphic>();
        graphic && graphic->AcceptsPointerHits()) {
        if (const RectTransform* rect = graphic->Rect();
            rect && rect->CanvasRect().Contains(canvasPoint))
            hit = graphic;
    }
    for (const Transform* child : transform.Children()) Visit(*child, canvasPoint, hit);
}

}  // namespace

Graphic* RaycastTopmost(Engine& engine, glm::vec2 screenPoint) {
    UiSystem* ui = UiSystem::Find(engine);
    if (!ui) return nullptr;
    const auto& canvases = ui->Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (!canvas->IsScreenSpaceUsable()) continue;
        Graphic* hit = nullptr;
        Visit(canvas->GetTransform(), canvas->ScreenToCanvas(screenPoint), hit);
        if (hit) return hit;
    }
    return nullptr;
}

bool ElementWalkHit(const RectTransform& parent, glm::vec2 localPoint) {
    for (const Transform* childTransform : parent.GetTransform().Children()) {
        const SceneObject& child = childTransform->Owner();
        const RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect || !child.ActiveInHierarchy()) continue;
        glm::vec2 q = localPoint - rect->LocalPosition();
        const glm::vec2 scale = rect->LocalScale();
        if (scale.x != 0.0f && scale.y != 0.0f) q /= scale;
        if (!rect->Rect().Contains(q)) continue;
        const Graphic* graphic = child.GetComponent<Graphic>();
        if (graphic && graphic->Enabled() && graphic->RaycastTarget()) return true;
        if (ElementWalkHit(*rect, q)) return true;
    }
    return false;
}

bool CanvasWalkHit(Engine& engine, glm::vec2 screenPoint) {
    UiSystem* ui = UiSystem::Find(engine);
    if (!ui) return false;
    for (const Canvas* canvas : ui->Canvases()) {
        if (!canvas->IsScreenSpaceUsable()) continue;
        const RectTransform* rect = canvas->Owner().GetComponent<RectTransform>();
        if (!rect) continue;
        const glm::vec2 local = canvas->ScreenToCanvas(screenPoint);
        if (rect->Rect().Contains(local) && ElementWalkHit(*rect, local)) return true;
    }
    return false;
}

}  // namespace engine
