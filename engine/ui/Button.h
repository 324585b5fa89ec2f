// Wobble engine — a UI button.
#pragma once

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A click (press and release on the button) runs the code listeners of `OnClick()` and then
/// the ones set in the data (`_onClickTargets` with `_onClickOperations`), and marks the click
/// used. Clicks on a button that is not interactable do nothing and pass on.
class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return _onClick; }
    /// Clicks it as a pointer would (keyboard shortcuts, tests); false when not interactable.
    bool Press();

    void OnPointerClick(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Button>& type);

    std::vector<Ref<Component>> _onClickTargets;
    std::vector<std::string> _onClickOperations;

private:
    UiEvent<> _onClick;
};

}  // namespace engine
