// Wobble — what the game's UI shows, on the trace's "ui" channel.
#pragma once

#include <string>

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace tz::vesk::game {

/// Activates or deactivates a panel (or any UI object) and, when that changes it, writes
/// "show PATH" or "hide PATH" on the ui channel.
void SetUiVisible(engine::SceneObject& object, bool visible);

/// Writes the label's text and "text PATH = TEXT" on the ui channel.
void SetUiText(engine::Text& label, std::string text);

}  // namespace tz::vesk::game
