// Wobble framework — the base of the application manager.
#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/core/BaseManager.h"

namespace tz::vesk::framework::app {

/// Its creation step sets up the application-wide settings: room for the tweens the game runs
/// and the frame rate the window paces to.
class BaseAppManager : public core::BaseManager {
public:
    static constexpr int TWEEN_CAPACITY = 1000;
    static constexpr int SEQUENCE_CAPACITY = 1000;
    static constexpr int TARGET_FRAME_RATE = 60;

    static void Reflect(engine::TypeBuilder<BaseAppManager>& type) {
        type.Base<core::BaseManager>();
    }

protected:
    BaseAppManager() = default;

    /// Reserves tween capacity, then sets the target frame rate. Subclasses that override it
    /// call it first.
    void OnCreate() override;
};

}  // namespace tz::vesk::framework::app
