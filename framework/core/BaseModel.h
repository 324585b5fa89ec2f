// Wobble framework — the base of observable models.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tz::vesk::framework::core {

class BaseModel;

/// The argument record of a property-changed notification.
struct PropertyChangedEventArgs {
    std::string PropertyName;
};

using PropertyChangedHandler =
    std::function<void(const BaseModel& sender, const PropertyChangedEventArgs& args)>;

/// Names one subscription so that it can be removed again.
struct PropertyChangedSubscription {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    bool operator==(const PropertyChangedSubscription&) const = default;
};

/// An observable model: raises PropertyChanged with the name of the property that changed.
/// Handlers run in subscription order. Subscribing and unsubscribing replace the handler list in
/// one atomic step (copy, change, compare-and-swap), so concurrent subscriptions never lose each
/// other and a notification in progress keeps walking the list it started with.
class BaseModel {
public:
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    PropertyChangedSubscription SubscribePropertyChanged(PropertyChangedHandler handler);
    /// Removing a subscription that is not (or no longer) there does nothing.
    void UnsubscribePropertyChanged(PropertyChangedSubscription subscription);

protected:
    BaseModel();

    /// Calls every subscribed handler with this model and `propertyName`; nothing without any.
    virtual void OnPropertyChanged(std::string_view propertyName);

private:
    struct Entry {
        std::uint64_t id;
        PropertyChangedHandler handler;
    };
    using HandlerList = std::vector<Entry>;

    std::atomic<std::shared_ptr<const HandlerList>> _propertyChanged;
    std::atomic<std::uint64_t> _nextSubscription{1};
};

}  // namespace tz::vesk::framework::core
