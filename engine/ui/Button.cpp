// Wobble engine — a UI button.
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Runs a button's click: Press() checks interactability, invokes the code listeners, then the
// persistent calls, and its result tells OnPointerClick whether to use up the event.
bool Button::Press() {
    if (!IsInteractable()) return false;
    _onClick.Invoke();
    InvokePersistentCalls(_onClickTargets, _onClickOperations, Owner().Name());
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    // A refused press leaves the event unused.
    if (Press()) eventData.Use();
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Base<Selectable>()
        .Field<&Button::_onClickTargets>("_onClickTargets")
        .Field<&Button::_onClickOperations>("_onClickOperations");
}

}  // namespace engine
