// Wobble framework — a non-owning entry of a receiver list that notices a destroyed receiver.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/core/IReceivable.h"

namespace tz::vesk::framework::core {

/// Receiver lists never remove entries, so an entry must not turn into a dangling pointer when
/// the component behind it is destroyed. Receivers that are engine objects (managers, presenters)
/// are tracked through their id and resolve to null once gone; plain receivers are the caller's
/// to keep alive.
class ReceivableRef {
public:
    explicit ReceivableRef(IReceivable& receivable)
        : _receivable(&receivable),
          _object(dynamic_cast<engine::Object*>(&receivable)),
          _isObject(_object.Id() != engine::ObjectId{}) {}

    /// The receiver, or null when it was an engine object that has since been destroyed.
    IReceivable* Get() const {
        if (_isObject && !_object) return nullptr;
        return _receivable;
    }

    /// Same receiver, by identity (a destroyed one matches nothing).
    bool Is(const IReceivable& other) const { return Get() == &other; }

private:
    IReceivable* _receivable;
    engine::Ref<engine::Object> _object;
    bool _isObject;
};

}  // namespace tz::vesk::framework::core
