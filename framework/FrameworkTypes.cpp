// Wobble framework — registration of the framework's component types.
#include "framework/FrameworkTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/UiTypes.h"
#include "framework/analytic/BaseAnalyticManager.h"
#include "framework/app/BaseAppManager.h"
#include "framework/core/BaseManager.h"
#include "framework/core/ServiceAdvertisement.h"
#include "framework/core/netBanner.h"
#include "framework/core/netInter.h"
#include "framework/core/netReward.h"
#include "framework/extends/CustomToggle.h"
#include "framework/game/BaseGameManager.h"
#include "framework/ui/BasePresenter.h"
#include "framework/ui/BaseUIManager.h"
#include "framework/ui/BaseView.h"
#include "framework/utility/AppVersionText.h"
#include "framework/utility/WrapperSprite.h"

namespace tz::vesk::framework {

// Runs a fixed sequence of registrations, each pairing a C++ type with a literal name: managers,
// presenter and view first, then the ad components, then the engine's UI types and the framework's
// own controls.
void RegisterFrameworkTypes() {
    // Bases first, so that derived types find them when they declare their base.
    engine::RegisterType<core::BaseManager>("BaseManager");
    engine::RegisterType<ui::BaseUIManager>("BaseUIManager");
    engine::RegisterType<game::BaseGameManager>("BaseGameManager");
    // This type and BaseAnalyticManager declare core::BaseManager as their base in Reflect, so
    // neither line may move above its registration.
    engine::RegisterType<app::BaseAppManager>("BaseAppManager");
    engine::RegisterType<analytic::BaseAnalyticManager>("BaseAnalyticManager");
    engine::RegisterType<ui::BasePresenter>("BasePresenter");
    engine::RegisterType<ui::BaseView>("BaseView");

    // These three classes live in the global namespace; ServiceAdvertisement, registered after
    // them, reflects a reference field to each.
    engine::RegisterType<::netBanner>("netBanner");
    engine::RegisterType<::netInter>("netInter");
    engine::RegisterType<::netReward>("netReward");
    engine::RegisterType<core::ServiceAdvertisement>("ServiceAdvertisement");

    // CustomToggle's Reflect names engine::Toggle as its base, which this call registers, so it
    // must stay ahead of that line.
    engine::RegisterUiTypes();  // the bases of the UI controls below
    engine::RegisterType<extends::CustomToggle>("CustomToggle");
    engine::RegisterType<utility::AppVersionText>("AppVersionText");
    engine::RegisterType<utility::AppVersionLabel>("AppVersionLabel");
    engine::RegisterType<utility::WrapperSprite>("WrapperSprite");
}

}  // namespace tz::vesk::framework
