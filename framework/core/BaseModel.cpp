// Wobble framework — the base of observable models.
#include "framework/core/BaseModel.h"

#include <algorithm>

namespace tz::vesk::framework::core {

// Publishes handlers as immutable lists behind an atomic pointer. The list starts empty, not null,
// because the other methods dereference it unchecked.
BaseModel::BaseModel() : _propertyChanged(std::make_shared<const HandlerList>()) {}

PropertyChangedSubscription BaseModel::SubscribePropertyChanged(PropertyChangedHandler handler) {
    // Ids start at 1, leaving 0 for the null subscription.
    const std::uint64_t id = _nextSubscription.fetch_add(1);
    std::shared_ptr<const HandlerList> current = _propertyChanged.load();
    std::shared_ptr<const HandlerList> next;
    do {
        auto copy = std::make_shared<HandlerList>(*current);
        // Copied, not moved, because a failed exchange runs the loop again and needs the handler
        // intact.
        copy->push_back({id, handler});
        next = std::move(copy);
    } while (!_propertyChanged.compare_exchange_weak(current, next));
    return {id};
}

void BaseModel::UnsubscribePropertyChanged(PropertyChangedSubscription subscription) {
    std::shared_ptr<const HandlerList> current = _propertyChanged.load();
    std::shared_ptr<const HandlerList> next;
    do {
        const auto found = std::find_if(current->begin(), current->end(),
                                        [&](const Entry& e) { return e.id == subscription.id; });
        if (found == current->end()) return;
        auto copy = std::make_shared<HandlerList>(*current);
        // Iterators of current don't fit the copy, so the offset is carried over: index 2 there is
        // index 2 here.
        copy->erase(copy->begin() + (found - current->begin()));
        next = std::move(copy);
    } while (!_propertyChanged.compare_exchange_weak(current, next));
}

void BaseModel::OnPropertyChanged(std::string_view propertyName) {
    // This reference keeps the snapshot alive; a handler unsubscribed during the walk is still
    // called this time.
    const std::shared_ptr<const HandlerList> handlers = _propertyChanged.load();
    if (handlers->empty()) return;
    const PropertyChangedEventArgs args{std::string(propertyName)};
    for (const Entry& entry : *handlers) entry.handler(*this, args);
}

}  // namespace tz::vesk::framework::core
