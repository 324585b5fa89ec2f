// Wobble engine — what the screen-space UI draws this frame.
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

/// `toScreen` false keeps rectangles in canvas units (world-space canvases) with `scale` 1.
void Visit(const Transform& transform, const Canvas& canvas, float scale, bool toScreen,
           std::vector<UiDrawItem>& items) {
    const SceneObject& object = transform.Owner();
    // Ends the walk for this branch, so the children of an inactive object are not visited either.
    if (!object.ActiveInHierarchy()) return;
    // A disabled graphic hides only itself: the children are still visited below.
    if (const Graphic* graphic = object.GetComponent<Graphic>(); graphic && graphic->Enabled()) {
        const RectTransform* rect = graphic->Rect();
        const float alpha = graphic->EffectiveAlpha();
        if (rect && alpha > 0.0f) {
            const UiRect local = rect->CanvasRect();
            UiDrawItem item;
            item.graphic = graphic;
            item.rect =
                toScreen ? UiRect{canvas.CanvasToScreen(local.min), local.size * scale} : local;
            item.color = graphic->GetColor();
            item.unitScale = scale;
            // EffectiveAlpha() already contains the colour's own alpha, so it replaces that value;
            // multiplying would apply it twice.
            item.color.a = alpha;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                item.kind = UiDrawItem::Kind::Panel;
                // Negative values count as 0, and canvas units become the units of the item's
                // rectangle.
                item.cornerRadius = std::max(image->CornerRadius(), 0.0f) * scale;
                item.depth = std::max(image->Depth(), 0.0f) * scale;
                item.sprite = image->Sprite();
                const Selectable* control = object.GetComponent<Selectable>();
                item.pressed = control && control->IsPressed();
            } else if (const auto* label = dynamic_cast<const Text*>(graphic)) {
                item.kind = UiDrawItem::Kind::Label;
                item.text = label->GetText();
                // Rounded to a whole size: font size 48 at scale 1.33 is 63.84 and becomes 64.
                item.pixelSize = static_cast<int>(std::lround(label->FontSize() * scale));
                item.alignment = label->Alignment();
                item.bold = label->_bold;
                // A label on a pressed button sinks with its face.
                const Transform* parent = transform.Parent();
                // Looks one level up only, so a label nested deeper under a button does not sink
                // with it.
                const Selectable* control =
                    parent ? parent->Owner().GetComponent<Selectable>() : nullptr;
                // Down is towards smaller y. A face with depth 10 at scale 2 lowers its label by
                // 10 × 2 × 0.7 = 14.
                if (control && control->IsPressed())
                    if (const Image* face = parent->Owner().GetComponent<Image>())
                        item.rect.min.y -= face->Depth() * scale * 0.7f;
            }
            // A panel stays even without a sprite, since it then draws plain colour; a label
            // without text is dropped.
            if (!item.text.empty() || item.kind == UiDrawItem::Kind::Panel) items.push_back(item);
        }
    }
    // Children follow their parent in the list, so drawing it in order puts them on top.
    for (const Transform* child : transform.Children())
        Visit(*child, canvas, scale, toScreen, items);
}

}  // namespace

void UiDrawList::Gather(Engine& engine) {
    // Cleared before the early return, so without a UI system the list ends up empty instead of
    // keeping the previous items.
    _items.clear();
    UiSystem* ui = UiSystem::Find(engine);
    if (!ui) return;
    for (const Canvas* canvas : ui->Canvases()) {
        if (!canvas->IsScreenSpaceUsable()) continue;
        Visit(canvas->GetTransform(), *canvas, canvas->ScaleFactor(), true, _items);
    }
}

void UiDrawList::GatherWorld(Engine& engine) {
    _worldItems.clear();
    _worldBatches.clear();
    UiSystem* ui = UiSystem::Find(engine);
    if (!ui) return;
    for (const Canvas* canvas : ui->Canvases()) {
        if (canvas->GetRenderMode() != RenderMode::WorldSpace) continue;
        // A batch marks its items by index, because the vector may reallocate while Visit()
        // appends. If 5 items exist and this canvas adds 3, the batch runs from 5 up to, but not
        // including, 8.
        UiWorldBatch batch{canvas, _worldItems.size(), 0};
        Visit(canvas->GetTransform(), *canvas, 1.0f, false, _worldItems);
        batch.end = _worldItems.size();
        // A canvas that added no items gets no batch.
        if (batch.end > batch.begin) _worldBatches.push_back(batch);
    }
}

}  // namespace engine
