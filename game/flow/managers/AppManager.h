// Wobble — the game's application manager.
#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/app/BaseAppManager.h"

namespace tz::vesk::game {

/// Its creation step is the base's: room for 1000 tweens and 1000 sequences, then a target of
/// 60 frames a second. It takes every framework message and does nothing with it.
class AppManager : public framework::app::BaseAppManager {
public:
    void Receive(const framework::core::BaseEventArgs& /*baseEventArgs*/) override {}

    static void Reflect(engine::TypeBuilder<AppManager>& type) {
        type.Base<framework::app::BaseAppManager>();
    }
};

}  // namespace tz::vesk::game
