// Wobble — registration of the game's UI components.
#include "game/ui/GameUiTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/ui/PreventClickBubble.h"
#include "game/ui/ToggleSettings.h"
#include "game/ui/UiManager.h"

namespace tz::vesk::game {

// Registers the engine's UI types and the framework's types first, then the game's three UI
// components, each under the string given beside it, so one call covers the whole set.
void RegisterGameUiTypes() {
    engine::RegisterUiTypes();
    framework::RegisterFrameworkTypes();  // BaseUIManager
    engine::RegisterType<UiManager>("UiManager");
    engine::RegisterType<::ToggleSettings>("ToggleSettings");
    engine::RegisterType<PreventClickBubble>("PreventClickBubble");
}

}  // namespace tz::vesk::game
