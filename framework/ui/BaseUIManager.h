// Wobble framework — the base of UI managers.
#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/core/BaseManager.h"

namespace tz::vesk::framework::ui {

class BaseUIManager : public core::BaseManager {
public:
    static void Reflect(engine::TypeBuilder<BaseUIManager>& type) {
        type.Base<core::BaseManager>();
    }

protected:
    BaseUIManager() = default;
};

}  // namespace tz::vesk::framework::ui
