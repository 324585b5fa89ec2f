// Wobble framework — a toggle that shows its states by swapping sprites.
#include "framework/extends/CustomToggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace tz::vesk::framework::extends {

// Enabling resolves the two graphics to images; enabling and clicking both run the base toggle
// first, then repaint from IsOn(), so the images show the value the base left.
void CustomToggle::OnEnable() {
    // A graphic that is not an Image casts to null, which ValueChangeIssues skips.
    _graphic = dynamic_cast<engine::Image*>(CheckGraphic());
    _targetGraphic = dynamic_cast<engine::Image*>(TargetGraphic());
    Toggle::OnEnable();
    ValueChangeIssues();
}

void CustomToggle::OnPointerClick(engine::PointerEventData& eventData) {
    Toggle::OnPointerClick(eventData);
    ValueChangeIssues();
}

void CustomToggle::ValueChangeIssues() {
    engine::Image* graphic = _graphic.Get();
    engine::Image* target = _targetGraphic.Get();
    if (IsOn()) {
        if (graphic) graphic->SetSprite(OnSprite);
        if (target) target->SetSprite({});
        // Overwrites the field's own alpha and keeps its RGB: a configured alpha of 0.5 becomes 0
        // here, 1 when off.
        Color.a = 0.0f;
    } else {
        if (target) target->SetSprite(OffSprite);
        Color.a = 1.0f;
    }
    if (target) target->SetColor(Color);
}

void CustomToggle::Reflect(engine::TypeBuilder<CustomToggle>& type) {
    type.Base<engine::Toggle>()
        .Field<&CustomToggle::Color>("Color")
        .Field<&CustomToggle::OnSprite>("OnSprite")
        .Field<&CustomToggle::OffSprite>("OffSprite");
}

}  // namespace tz::vesk::framework::extends
