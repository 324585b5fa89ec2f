#include "app/src/GameRuntime.h"
#include "engine/spline/SplineTypes.h"
#include "game/flow/FlowTypes.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterSplineTypes();
    RegisterFlowTypes();
}

}  // namespace app
