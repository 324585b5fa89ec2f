/*
 * Gathers the type registration of the engine, framework and game modules into one call, which
 * ReadLevelList makes before it loads any template.
 */
#include "app/src/GameRuntime.h"
#include "engine/audio/AudioTypes.h"
#include "engine/deform/DeformTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/ads/AdsTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/jelly/HazardTypes.h"
#include "game/jelly/JellyTypes.h"
#include "game/legacy/LegacyTypes.h"
#include "game/runner/RunnerTypes.h"
#include "game/ui/GameUiTypes.h"

namespace app {

// Nothing here guards against a second call, and ReadLevelList calls this each time it runs, so
// the functions listed must tolerate being repeated. A new module's registration needs its own
// line here.
void RegisterAllTypes() {
    engine::RegisterSplineTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterDeformTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUiTypes();
    tz::vesk::framework::RegisterFrameworkTypes();
    tz::vesk::game::RegisterFlowTypes();
    tz::vesk::game::RegisterRunnerTypes();
    tz::vesk::game::RegisterJellyTypes();
    tz::vesk::game::RegisterHazardTypes();
    tz::vesk::game::RegisterLegacyTypes();
    tz::vesk::game::RegisterGameUiTypes();
    tz::vesk::game::RegisterAdsTypes();
}

}  // namespace app
