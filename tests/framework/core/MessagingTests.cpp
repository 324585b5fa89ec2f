// Manager, mediator and presenter messaging: registration rules and delivery order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/BaseManager.h"
#include "framework/core/BaseMediator.h"

namespace tz::vesk::framework::core::testing {
namespace {

using Journal = std::vector<std::string>;

// Checks how messages travel between managers: up to a parent, down to direct children and
// sideways to peers through a shared mediator. The probe managers write their object's name to a
// common journal on receipt, so its contents show both who was reached and in which order.
// Registration comes first, by injecting a parent or mediator or by adding a receiver directly,
// and refused registrations are read from the captured log.
struct Ping final : BaseEventArgs {};

/// A manager that writes "<name> got" for every message and exposes the protected broadcasts.
class ProbeManager : public BaseManager {
public:
    void Receive(const BaseEventArgs&) override {
        // The journal stays null for a manager that was not built through Make, and such a manager
        // receives silently.
        if (journal) journal->push_back(Owner().Name());
    }
    void Up(const BaseEventArgs& message) { BroadcastUpward(message); }
    void Sideways(const BaseEventArgs& message) { Broadcast(message); }
    void Down(const BaseEventArgs& message) { BroadcastDownward(message); }

    // Borrowed from the fixture, not owned.
    Journal* journal = nullptr;
};

// Separate types rather than one, because the log messages name the manager's type and the tests
// check which side refused.
class ParentManager final : public ProbeManager {};
class ChildManager final : public ProbeManager {};

/// A receiver that is not a scene component.
struct PlainReceiver final : IReceivable {
    void Receive(const BaseEventArgs&) override { ++count; }
    int count = 0;
};

class Messaging : public ::testing::Test {
protected:
    // The types are registered before a test adds them as components by way of Make.
    void SetUp() override {
        engine::RegisterType<ParentManager>("ParentManager");
        engine::RegisterType<ChildManager>("ChildManager");
    }

    template <class T = ParentManager>
    T& Make(const std::string& name) {
        // The engine owns the manager, so the returned reference holds only until its object is
        // destroyed.
        T* manager = engine.CreateObject(name).AddComponent<T>();
        manager->journal = &journal;
        return *manager;
    }

    engine::Engine engine;
    Journal journal;
    engine::ScopedLogCapture log;
    Ping ping;
};

TEST_F(Messaging, InjectingTheSameParentTwiceIsRefusedAndRegistersTheChildOnce) {
    ParentManager& parent = Make("Parent");
    ChildManager& child = Make<ChildManager>("Child");

    // Links both ways: the child learns its parent and is also entered among the parent's
    // receivers, which is why Down works below without an Add.
    child.InjectManager(parent);
    EXPECT_TRUE(log.Entries().empty());
    child.InjectManager(parent);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[_manager] already added to [ChildManager]"));

    parent.Down(ping);
    // A single entry, so the refused second injection did not enter the child twice.
    EXPECT_EQ(journal, (Journal{"Child"}));
    child.Up(ping);
    // The journal is not cleared in between, so the upward message shows as the second entry.
    EXPECT_EQ(journal, (Journal{"Child", "Parent"}));
}

TEST_F(Messaging, AddingTheSameChildTwiceNamesTheRefusingManager) {
    ParentManager& parent = Make("Parent");
    ChildManager& child = Make<ChildManager>("Child");
    parent.Add(child);
    parent.Add(child);
    // Compares the whole log, so the first Add must have logged nothing. The refusal names the
    // parent, which holds the list, and not the child.
    EXPECT_EQ(log.Entries(),
              (std::vector<engine::LogEntry>{
                  {engine::LogLevel::Error, "[receivables] already added to [ParentManager]"}}));
    parent.Down(ping);
    EXPECT_EQ(journal, (Journal{"Child"}));
}

TEST_F(Messaging, AChildTakesANewParentOnceItsParentIsDestroyed) {
    ParentManager& first = Make("First");
    ChildManager& child = Make<ChildManager>("Child");
    child.InjectManager(first);

    engine.Destroy(first.Owner());
    // The tick carries the destruction through before the child looks for a new parent.
    engine.Tick(0.02f);
    ParentManager& second = Make("Second");
    // The same call with a living parent would be refused with an error; a destroyed one no longer
    // counts as set.
    child.InjectManager(second);
    EXPECT_TRUE(log.Entries().empty());

    child.Up(ping);
    second.Down(ping);
    EXPECT_EQ(journal, (Journal{"Second", "Child"}));
}

TEST_F(Messaging, DownwardDeliveryIsOneLevelDeepInRegistrationOrder) {
    ParentManager& root = Make("Root");
    ChildManager& b = Make<ChildManager>("B");
    ChildManager& a = Make<ChildManager>("A");
    ChildManager& grandchild = Make<ChildManager>("Grandchild");
    b.InjectManager(root);
    a.InjectManager(root);
    grandchild.InjectManager(a);
    PlainReceiver plain;
    root.Add(plain);

    root.Down(ping);
    // Neither the root itself nor the grandchild appears, and B comes before A because it was
    // injected first, not by name.
    EXPECT_EQ(journal, (Journal{"B", "A"}));
    EXPECT_EQ(plain.count, 1);

    journal.clear();
    // A manager without children broadcasts to nobody and logs nothing.
    Make("Lonely").Down(ping);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Messaging, TheMediatorDeliversToEveryOtherReceiverInRegistrationOrder) {
    auto mediator = std::make_shared<BaseMediator>();
    ParentManager& a = Make("A");
    ParentManager& b = Make("B");
    ParentManager& c = Make("C");
    for (ParentManager* m : {&a, &b, &c}) m->InjectMediator(mediator);

    // One round for each sender, so leaving out the sender is checked at the start, in the middle
    // and at the end of the list.
    const struct {
        ParentManager* sender;
        Journal expected;
    } cases[] = {{&b, {"A", "C"}}, {&a, {"B", "C"}}, {&c, {"A", "B"}}};
    for (const auto& c2 : cases) {
        journal.clear();
        c2.sender->Sideways(ping);
        EXPECT_EQ(journal, c2.expected) << "from " << c2.sender->Owner().Name();
    }

    // A sender that is not registered takes nothing away.
    journal.clear();
    PlainReceiver outsider;
    mediator->Broadcast(outsider, ping);
    // With no entry to leave out, all three managers get the message.
    EXPECT_EQ(journal, (Journal{"A", "B", "C"}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Messaging, MediatorRegistrationRules) {
    auto mediator = std::make_shared<BaseMediator>();
    ParentManager& only = Make("Only");
    only.InjectMediator(mediator);
    mediator->Add(only);  // a second registration is ignored without a word
    only.Sideways(ping);
    // The sole receiver is also the sender, so nothing arrives; a second entry for it might have
    // let it hear itself.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Entries().empty());

    auto other = std::make_shared<BaseMediator>();
    // Unlike the repeated Add, a second injection is an error, and the first mediator stays in
    // place.
    only.InjectMediator(other);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[_mediator] already added to [ParentManager]"));
    ParentManager& peer = Make("Peer");
    peer.InjectMediator(other);
    only.Sideways(ping);  // still the first mediator: the peer hears nothing
    EXPECT_TRUE(journal.empty());
}

TEST_F(Messaging, BroadcastWithoutAMediatorWarnsOnEveryCall) {
    ChildManager& manager = Make<ChildManager>("M");
    manager.Sideways(ping);
    manager.Sideways(ping);
    // Counts both calls, so the warning is not limited to the first time. It names the type, not
    // the object.
    EXPECT_EQ(log.Count("No _mediator found for ChildManager"), 2u);
    EXPECT_EQ(log.Entries().front().level, engine::LogLevel::Warning);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Messaging, DestroyedReceiversAreNoLongerReached) {
    auto mediator = std::make_shared<BaseMediator>();
    ParentManager& a = Make("A");
    ParentManager& gone = Make("Gone");
    ChildManager& child = Make<ChildManager>("Child");
    a.InjectMediator(mediator);
    gone.InjectMediator(mediator);
    child.InjectManager(a);

    // One receiver is known through the mediator, the other through its parent, so both kinds of
    // list are tested against destroyed objects.
    engine.Destroy(gone.Owner());
    engine.Destroy(child.Owner());
    engine.Tick(0.02f);
    a.Sideways(ping);
    a.Down(ping);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace tz::vesk::framework::core::testing
