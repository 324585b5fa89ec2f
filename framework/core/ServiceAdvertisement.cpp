// Wobble framework — the advertising service.
#include "framework/core/ServiceAdvertisement.h"

#include "engine/core/TypeInfo.h"

namespace tz::vesk::framework::core {

void ServiceAdvertisement::Reflect(engine::TypeBuilder<ServiceAdvertisement>& type) {
    type.Field<&ServiceAdvertisement::netBanner>("netBanner")
        .Field<&ServiceAdvertisement::netInter>("netInter")
        .Field<&ServiceAdvertisement::netReward>("netReward")
        .Operation<&ServiceAdvertisement::ShowInter>("ShowInter")
        .Operation<&ServiceAdvertisement::RemoveBanner>("RemoveBanner")
        .Operation<&ServiceAdvertisement::RequestBannerIfAllowed>("RequestBannerIfAllowed");
}

void ServiceAdvertisement::OnCreate() {
    // While the class is quitting there is no instance to initialise; nothing else to do.
    if (ServiceAdvertisement* instance = Instance(GetEngine())) instance->Initialize();
}

}  // namespace tz::vesk::framework::core
