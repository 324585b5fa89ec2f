// Wobble framework — the base of game managers.
#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/core/BaseManager.h"

namespace tz::vesk::framework::game {

class BaseGameManager : public core::BaseManager {
public:
    static void Reflect(engine::TypeBuilder<BaseGameManager>& type) {
        type.Base<core::BaseManager>();
    }

protected:
    BaseGameManager() = default;
};

}  // namespace tz::vesk::framework::game
