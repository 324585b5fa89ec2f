// Wobble framework — something that can be registered with a parent manager.
#pragma once

namespace tz::vesk::framework::core {

class BaseManager;

class IManageable {
public:
    virtual ~IManageable() = default;
    virtual void InjectManager(BaseManager& manager) = 0;
};

}  // namespace tz::vesk::framework::core
