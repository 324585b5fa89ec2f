// Wobble — registration of the ad and start-up components with the reflection registry.
#include "game/ads/AdsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/ads/AdManager.h"
#include "game/ads/MediationAdManager.h"
#include "game/ads/VESK_ATTAuth_Manager.h"

namespace tz::vesk::game {

void RegisterAdsTypes() {
    engine::RegisterType<MediationAdManager>("MediationAdManager");
    engine::RegisterType<AdManager>("AdManager");
    engine::RegisterType<::VESK_ATTAuth_Manager>("VESK_ATTAuth_Manager");
    engine::RegisterType<::AnalyticsInit>("AnalyticsInit");
}

}  // namespace tz::vesk::game
