// Property-changed notification of observable models.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/core/BaseModel.h"

namespace tz::vesk::framework::core::testing {
namespace {

// Checks how a model reports changed properties to its subscribers. The probe makes the
// notification callable from outside, so a test subscribes handlers, triggers a change by name and
// reads what they recorded. Subscribing returns a token that later removes that one handler. The
// tests cover call order, removal during a notification and subscribing from several threads.
class ProbeModel final : public BaseModel {
public:
    void Change(const std::string& name) { OnPropertyChanged(name); }
};

TEST(BaseModel, HandlersRunInSubscriptionOrderWithTheSenderAndTheName) {
    ProbeModel model;
    model.Change("Nobody");  // no handler yet: nothing happens

    std::vector<std::string> calls;
    const BaseModel* seen = nullptr;
    model.SubscribePropertyChanged([&](const BaseModel& sender, const PropertyChangedEventArgs& e) {
        seen = &sender;
        calls.push_back("A:" + e.PropertyName);
    });
    const auto b =
        model.SubscribePropertyChanged([&](const BaseModel&, const PropertyChangedEventArgs& e) {
            calls.push_back("B:" + e.PropertyName);
        });

    model.Change("IsSoundOn");
    EXPECT_EQ(calls, (std::vector<std::string>{"A:IsSoundOn", "B:IsSoundOn"}));
    // Compares addresses: the handler must get the very model that changed, not a copy.
    EXPECT_EQ(seen, &model);

    model.UnsubscribePropertyChanged(b);
    model.UnsubscribePropertyChanged(b);  // already gone: nothing
    calls.clear();
    model.Change("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"A:X"}));
}

TEST(BaseModel, AHandlerThatUnsubscribesDuringANotificationDoesNotCutItShort) {
    ProbeModel model;
    std::vector<int> calls;
    // Declared first so that the handler can capture it by reference; the token exists only after
    // the subscription returns.
    PropertyChangedSubscription first;
    first = model.SubscribePropertyChanged([&](const BaseModel&, const PropertyChangedEventArgs&) {
        calls.push_back(1);
        // Changes the subscriber list while it is being notified; the handler after this one must
        // still get its call.
        model.UnsubscribePropertyChanged(first);
    });
    model.SubscribePropertyChanged(
        [&](const BaseModel&, const PropertyChangedEventArgs&) { calls.push_back(2); });
    model.Change("P");
    model.Change("P");
    // The first change reaches both handlers, the second only the one that stayed.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(BaseModel, ConcurrentSubscriptionsAreNotLost) {
    ProbeModel model;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                model.SubscribePropertyChanged(
                    [&](const BaseModel&, const PropertyChangedEventArgs&) { ++calls; });
        });
    }
    // All threads must finish before the notification, so that every subscription is in place;
    // destroying a thread that was not joined would also end the program.
    for (auto& thread : threads) thread.join();
    model.Change("P");
    // 4 threads with 100 subscriptions each. A lost update of the list would give fewer calls.
    EXPECT_EQ(calls.load(), 400);
}

}  // namespace
}  // namespace tz::vesk::framework::core::testing
