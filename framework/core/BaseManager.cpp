// Wobble framework — the base of managers.
#include "framework/core/BaseManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::framework::core {

// Links managers into a tree with one parent and a list of children, plus a shared mediator for
// peers. The Inject methods set up both directions, storing the link here and registering this
// manager at the other end. The broadcast methods then call Receive directly on the parent, on the
// children or through the mediator.
void BaseManager::Reflect(engine::TypeBuilder<BaseManager>& type) {
    type.State<&BaseManager::_manager>("_manager");
}

void BaseManager::InjectManager(BaseManager& manager) {
    if (_manager) {
        engine::Log::Error("[_manager] already added to [" + TypeName() + "]");
        return;
    }
    _manager = manager;
    manager.Add(*this);
}

void BaseManager::Add(IReceivable& receivable) {
    const bool known = std::any_of(receivables.begin(), receivables.end(),
                                   [&](const ReceivableRef& r) { return r.Is(receivable); });
    if (known) {
        engine::Log::Error("[receivables] already added to [" + TypeName() + "]");
        return;
    }
    receivables.emplace_back(receivable);
}

void BaseManager::InjectMediator(std::shared_ptr<IMediator> mediator) {
    if (_mediator) {
        engine::Log::Error("[_mediator] already added to [" + TypeName() + "]");
        return;
    }
    // Tested after the duplicate check, so a null passed once a mediator is set still logs the
    // error.
    if (!mediator) return;
    _mediator = std::move(mediator);
    _mediator->Add(*this);
}

void BaseManager::BroadcastUpward(const BaseEventArgs& baseEventArgs) {
    BaseManager* parent = _manager.Get();
    if (!parent) {
        engine::Log::Error("[_manager] not set for [" + TypeName() + "]");
        return;
    }
    parent->Receive(baseEventArgs);
}

void BaseManager::Broadcast(const BaseEventArgs& baseEventArgs) {
    if (!_mediator) {
        engine::Log::Warning("No _mediator found for " + TypeName());
        return;
    }
    _mediator->Broadcast(*this, baseEventArgs);
}

void BaseManager::BroadcastDownward(const BaseEventArgs& baseEventArgs) {
    // Index walk: a child may register further children while it handles the message.
    for (std::size_t i = 0; i < receivables.size(); ++i) {
        // The size is read again on each pass, so a child appended during delivery also gets this
        // message. Indexing stays valid when the vector reallocates, where an iterator would not.
        // Entries of destroyed children yield null.
        if (IReceivable* child = receivables[i].Get()) child->Receive(baseEventArgs);
    }
}

}  // namespace tz::vesk::framework::core
