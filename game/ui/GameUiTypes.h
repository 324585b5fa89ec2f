// Wobble — registration of the game's UI components.
#pragma once

namespace tz::vesk::game {

void RegisterGameUiTypes();

}  // namespace tz::vesk::game
