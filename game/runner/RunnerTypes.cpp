// Wobble — registration of the runner and camera components.
#include "game/runner/RunnerTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineTypes.h"
#include "game/runner/CameraShake.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "game/runner/SplineCameraFollower.h"
#include "game/runner/SplinePropPingPong.h"

namespace tz::vesk::game {

void RegisterRunnerTypes() {
    // The runner's fields and the components it adds are of these types; registering them first
    // keeps their data names whichever registration the host calls first.
    engine::RegisterSplineTypes();
    engine::RegisterRenderTypes();
    engine::RegisterType<SimpleSplinePlayer>("SimpleSplinePlayer");
    engine::RegisterType<SplineCameraFollower>("SplineCameraFollower");
    engine::RegisterType<CameraShake>("CameraShake");
    engine::RegisterType<SplinePropPingPong>("SplinePropPingPong");
}

}  // namespace tz::vesk::game
