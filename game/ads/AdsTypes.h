// Wobble — registration of the ad and start-up components with the reflection registry.
#pragma once

namespace tz::vesk::game {

void RegisterAdsTypes();

}  // namespace tz::vesk::game
