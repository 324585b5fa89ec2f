// Wobble framework — the sideways channel shared by the top-level managers.
#pragma once

#include "framework/core/BaseEventArgs.h"
#include "framework/core/IReceivable.h"

namespace tz::vesk::framework::core {

class IMediator {
public:
    virtual ~IMediator() = default;
    virtual void Add(IReceivable& receivable) = 0;
    /// Delivers `baseEventArgs` to every registered receiver except `receivable`, the sender.
    virtual void Broadcast(const IReceivable& receivable, const BaseEventArgs& baseEventArgs) = 0;
};

}  // namespace tz::vesk::framework::core
