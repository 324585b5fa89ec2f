// Wobble framework — the mediator shared by the top-level managers.
#pragma once

#include <vector>

#include "framework/core/IMediator.h"
#include "framework/core/ReceivableRef.h"

namespace tz::vesk::framework::core {

/// Holds its receivers non-owning, in registration order; registering one twice is ignored.
class BaseMediator : public IMediator {
public:
    BaseMediator() = default;

    void Add(IReceivable& receivable) final;
    /// Walks the receivers first to last and delivers to every one that is not the sender
    /// (identity); a sender that is not registered takes nothing away.
    void Broadcast(const IReceivable& receivable, const BaseEventArgs& baseEventArgs) override;

private:
    std::vector<ReceivableRef> _receivables;
};

}  // namespace tz::vesk::framework::core
