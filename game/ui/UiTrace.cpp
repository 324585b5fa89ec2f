// Wobble — what the game's UI shows, on the trace's "ui" channel.
#include "game/ui/UiTrace.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"

namespace tz::vesk::game {

// Changes UI objects and labels and traces what changed; an object already in the wanted state
// returns early, so repeated calls trace nothing.
void SetUiVisible(engine::SceneObject& object, bool visible) {
    if (object.ActiveSelf() == visible) return;
    object.SetActive(visible);
    engine::Trace::Emit(engine::TraceChannel::Ui,
                        [&] { return (visible ? "show " : "hide ") + object.Path(); });
}

void SetUiText(engine::Text& label, std::string text) {
    // Traced before SetText, because the move below may leave text empty.
    engine::Trace::Emit(engine::TraceChannel::Ui,
                        [&] { return "text " + label.Owner().Path() + " = " + text; });
    label.SetText(std::move(text));
}

}  // namespace tz::vesk::game
