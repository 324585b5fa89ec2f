// Wobble framework — the base of the application manager.
#include "framework/app/BaseAppManager.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace tz::vesk::framework::app {

void BaseAppManager::OnCreate() {
    engine::Engine& engine = GetEngine();
    // Hosts without the tween system (some tests) simply have nothing to reserve.
    if (auto* tweens = engine.GetSystem<engine::TweenSystem>())
        tweens->SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    engine.SetTargetFrameRate(TARGET_FRAME_RATE);
}

}  // namespace tz::vesk::framework::app
