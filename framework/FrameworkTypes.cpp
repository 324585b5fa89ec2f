// Wobble framework — registration of the framework's component types.
#include "framework/FrameworkTypes.h"

#include "engine/core/TypeInfo.h"
#include "framework/analytic/BaseAnalyticManager.h"
#include "framework/app/BaseAppManager.h"
#include "framework/core/BaseManager.h"
#include "framework/core/ServiceAdvertisement.h"
#include "framework/core/netBanner.h"
#include "framework/core/netInter.h"
#include "framework/core/netReward.h"
#include "framework/game/BaseGameManager.h"
#include "framework/ui/BasePresenter.h"
#include "framework/ui/BaseUIManager.h"
#include "framework/ui/BaseView.h"

namespace tz::vesk::framework {

// Enters the framework's component classes into the engine's type registry, each under its class
// name without the namespace. It keeps no record of having run, so repeated calls rely on
// RegisterType accepting a type it already knows.
void RegisterFrameworkTypes() {
    // Bases first, so that derived types find them when they declare their base.
    engine::RegisterType<core::BaseManager>("BaseManager");
    // BaseAppManager and BaseAnalyticManager name core::BaseManager as their base in Reflect, so
    // they must stay below its registration.
    engine::RegisterType<ui::BaseUIManager>("BaseUIManager");
    engine::RegisterType<game::BaseGameManager>("BaseGameManager");
    engine::RegisterType<app::BaseAppManager>("BaseAppManager");
    engine::RegisterType<analytic::BaseAnalyticManager>("BaseAnalyticManager");
    engine::RegisterType<ui::BasePresenter>("BasePresenter");
    engine::RegisterType<ui::BaseView>("BaseView");

    // ServiceAdvertisement comes after the three types that its Ref fields point to.
    engine::RegisterType<::netBanner>("netBanner");
    engine::RegisterType<::netInter>("netInter");
    engine::RegisterType<::netReward>("netReward");
    engine::RegisterType<core::ServiceAdvertisement>("ServiceAdvertisement");
}

}  // namespace tz::vesk::framework
