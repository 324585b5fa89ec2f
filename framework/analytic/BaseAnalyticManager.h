// Wobble framework — the base of analytics managers.
#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/core/BaseManager.h"

namespace tz::vesk::framework::analytic {

class BaseAnalyticManager : public core::BaseManager {
public:
    static void Reflect(engine::TypeBuilder<BaseAnalyticManager>& type) {
        type.Base<core::BaseManager>();
    }

protected:
    BaseAnalyticManager() = default;
};

}  // namespace tz::vesk::framework::analytic
