// Wobble framework — a toggle that shows its states by swapping sprites.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Toggle.h"

namespace engine {
class Image;
}

namespace tz::vesk::framework::extends {

/// On: `OnSprite` on the check graphic's image and a fully transparent target graphic (its
/// sprite removed). Off: `OffSprite` on the target graphic's image in `Color` at full opacity;
/// the check graphic keeps its sprite. The sprites follow the value as of the last enable or
/// click: a value set by other code shows at the next one.
class CustomToggle : public engine::Toggle {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<CustomToggle>& type);

    engine::Color Color = engine::Color::White();
    std::string OnSprite;
    std::string OffSprite;

protected:
    void OnEnable() override;

private:
    void ValueChangeIssues();

    engine::Ref<engine::Image> _graphic;
    engine::Ref<engine::Image> _targetGraphic;
};

}  // namespace tz::vesk::framework::extends
