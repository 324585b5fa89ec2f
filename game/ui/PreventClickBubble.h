// Wobble — stops a pointer click at the UI element that received it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/PointerEventData.h"

namespace tz::vesk::game {

/// On a panel's background: a click that lands on the panel and not on one of its controls is
/// marked used, so nothing further up treats it.
class PreventClickBubble : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override { eventData.Use(); }

    static void Reflect(engine::TypeBuilder<PreventClickBubble>& /*type*/) {}
};

}  // namespace tz::vesk::game
