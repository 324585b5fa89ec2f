// Wobble framework — something that accepts framework messages.
#pragma once

#include "framework/core/BaseEventArgs.h"

namespace tz::vesk::framework::core {

class IReceivable {
public:
    virtual ~IReceivable() = default;
    /// Handles one message; runs to completion in the sender's call.
    virtual void Receive(const BaseEventArgs& baseEventArgs) = 0;
};

}  // namespace tz::vesk::framework::core
