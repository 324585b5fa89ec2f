// Wobble framework — the base of managers: one parent, any number of children, one mediator.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/core/BaseEventArgs.h"
#include "framework/core/IManageable.h"
#include "framework/core/IMediator.h"
#include "framework/core/IReceivable.h"
#include "framework/core/ReceivableRef.h"

namespace tz::vesk::framework::core {

/// A manager receives messages from its parent, its children and, through the mediator, from the
/// other top-level managers. Every delivery is synchronous, on the main thread. Registrations are
/// never undone; a destroyed child or parent simply stops being reached.
///
/// Refusals (a second parent, a duplicate child, a second mediator) are logged as errors naming
/// the refusing class and leave the state as it was.
class BaseManager : public engine::Component, public IReceivable, public IManageable {
public:
    /// Sets the parent (once; again only after that parent was destroyed) and registers this
    /// manager as the parent's child.
    void InjectManager(BaseManager& manager) final;
    /// Appends a child; a child that is already in the list is refused.
    void Add(IReceivable& receivable);
    /// Sets the mediator (once for the manager's life) and registers this manager with it. The
    /// managers share ownership of the mediator: it lives as long as any of them. A null mediator
    /// is ignored.
    void InjectMediator(std::shared_ptr<IMediator> mediator);

    void Receive(const BaseEventArgs& baseEventArgs) override = 0;

    static void Reflect(engine::TypeBuilder<BaseManager>& type);

protected:
    BaseManager() = default;

    void OnCreate() override {}
    void OnStart() override {}

    /// Delivers to the parent. Without a live parent nothing is delivered (an error is logged).
    virtual void BroadcastUpward(const BaseEventArgs& baseEventArgs);
    /// Delivers through the mediator to every other registered receiver.
    virtual void Broadcast(const BaseEventArgs& baseEventArgs);
    /// Delivers to each child, one level deep, in registration order.
    virtual void BroadcastDownward(const BaseEventArgs& baseEventArgs);

    engine::Ref<BaseManager> _manager;
    std::shared_ptr<IMediator> _mediator;
    std::vector<ReceivableRef> receivables;
};

}  // namespace tz::vesk::framework::core
