// Wobble framework — the mediator shared by the top-level managers.
#include "framework/core/BaseMediator.h"

#include <algorithm>

namespace tz::vesk::framework::core {

// Passes a message from one receiver to the others, skipping entries whose object is gone.
void BaseMediator::Add(IReceivable& receivable) {
    const bool known = std::any_of(_receivables.begin(), _receivables.end(),
                                   [&](const ReceivableRef& r) { return r.Is(receivable); });
    if (!known) _receivables.emplace_back(receivable);
}

void BaseMediator::Broadcast(const IReceivable& receivable, const BaseEventArgs& baseEventArgs) {
    // Receive may add receivers; the index survives reallocation, and the newcomers are reached in
    // this same walk.
    for (std::size_t i = 0; i < _receivables.size(); ++i) {
        IReceivable* target = _receivables[i].Get();
        if (target && target != &receivable) target->Receive(baseEventArgs);
    }
}

}  // namespace tz::vesk::framework::core
