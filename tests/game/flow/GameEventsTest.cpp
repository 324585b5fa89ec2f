// Wobble — tests of the game event bus: order, duplicates, removal, snapshots, dead subscribers.
#include "game/flow/GameEvents.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace tz::vesk::game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A subscriber that writes "<name>.<operation>" into a shared journal.
class Listener : public engine::Object {
public:
    // Keeps a reference to the journal, not a copy, so the journal must outlive the listener and
    // whatever may still call it.
    Listener(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    void Ping() { Write("ping"); }
    void Pong() { Write("pong"); }
    void OnLevel(int index) { Write("level " + std::to_string(index)); }
    void OnToggle(bool open) { Write(open ? "open" : "closed"); }
    void OnSound(Sounds sound) { Write("sound " + std::to_string(static_cast<int>(sound))); }
    void OnShake(float intensity, float frequency) {
        // std::to_string prints floats with six decimals, so 0.25 and 40 appear as "0.250000" and
        // "40.000000" in the expected journal.
        Write("shake " + std::to_string(intensity) + " " + std::to_string(frequency));
    }
    /// Runs `action` once, the next time Ping is published, before writing.
    void PingAndThen() {
        Write("ping");
        // The exchange empties `_onPing` before the action runs, so a nested publication that gets
        // back here does not repeat it. The journal entry is already written by then, so what the
        // action publishes is recorded after this listener's ping.
        if (auto action = std::exchange(_onPing, nullptr)) action();
    }
    void Throw() { throw std::runtime_error("handler failed"); }

    std::function<void()> _onPing;

private:
    void Write(const std::string& what) { _journal.push_back(_name + "." + what); }

    std::string _name;
    std::vector<std::string>& _journal;
};

class GameEventsTest : public ::testing::Test {
protected:
    // The events are static and shared by the whole process, so a subscription left by one test
    // would be called in the next. Resetting on both sides also covers a test that ends early.
    void SetUp() override { GameEvents::Reset(); }
    void TearDown() override { GameEvents::Reset(); }

    std::unique_ptr<Listener> Make(std::string name) {
        return std::make_unique<Listener>(std::move(name), journal);
    }

    // Shared by the listeners from Make, so one list shows the order across subscribers. As a
    // fixture member it outlives the listeners, which are locals of the test bodies.
    std::vector<std::string> journal;
    engine::ScopedLogCapture log;
};

TEST_F(GameEventsTest, PublishersLogTheirLinesTraceAndPassArgumentsUnchanged) {
    auto a = Make("a");
    GameEvents::OnLevelLoaded.Add(*a, &Listener::OnLevel);
    GameEvents::OnSettingsPanelToggled.Add(*a, &Listener::OnToggle);
    GameEvents::OnPlaySounds.Add(*a, &Listener::OnSound);
    GameEvents::OnCameraShake.Add(*a, &Listener::OnShake);

    struct Case {
        std::function<void()> publish;
        std::vector<std::string> lines;
        std::vector<std::string> calls;
        std::string trace;
    };
    const std::vector<Case> cases = {
        {[] { GameEvents::InvokeGameStart(); },
         {"GameEvents: InvokeGameStart called"},
         {},
         "OnGameStart()"},
        {[] { GameEvents::InvokeGameOver(); }, {}, {}, "OnGameOver()"},
        {[] { GameEvents::InvokeLevelSuccess(); }, {}, {}, "OnLevelSuccess()"},
        {[] { GameEvents::InvokeLevelLoaded(7); },
         {"GameEvents: InvokeLevelLoaded called with levelIndex: 7"},
         {"a.level 7"},
         "OnLevelLoaded(7)"},
        {[] { GameEvents::InvokeLevelLoaded(-3); },
         {"GameEvents: InvokeLevelLoaded called with levelIndex: -3"},
         {"a.level -3"},
         "OnLevelLoaded(-3)"},
        {[] { GameEvents::InvokeSettingsPanelToggled(false); },
         {"GameEvents: InvokeSettingsPanelToggled called with isOpen: False"},
         {"a.closed"},
         "OnSettingsPanelToggled(False)"},
        {[] { GameEvents::InvokeSettingsPanelToggled(true); },
         {"GameEvents: InvokeSettingsPanelToggled called with isOpen: True"},
         {"a.open"},
         "OnSettingsPanelToggled(True)"},
        {[] { GameEvents::InvokePlaySounds(Sounds::Diamond); },
         {},
         {"a.sound 5"},
         "OnPlaySounds(Diamond)"},
        {[] { GameEvents::InvokeCameraShake(0.25f, 40.0f); },
         {},
         {"a.shake 0.250000 40.000000"},
         "OnCameraShake(0.25, 40)"},
        {[] { GameEvents::InvokeCollectDiamond(); }, {}, {}, "OnCollectDiamond()"},
        {[] { GameEvents::InvokeNextLevelClicked(); }, {}, {}, "OnNextLevelClicked()"},
        {[] { GameEvents::InvokeRestartLevelClicked(); }, {}, {}, "OnRestartLevelClicked()"},
        {[] { GameEvents::InvokeCameraShakeStop(); }, {}, {}, "OnCameraShakeStop()"},
    };
    engine::ScopedTraceCapture trace(engine::Trace::Bit(engine::TraceChannel::Bus));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        log.Clear();
        journal.clear();
        trace.Clear();
        cases[i].publish();
        EXPECT_EQ(trace.Texts(engine::TraceChannel::Bus), std::vector<std::string>{cases[i].trace})
            << "case " << i;
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries()) {
            EXPECT_EQ(entry.level, engine::LogLevel::Info) << "case " << i;
            lines.push_back(entry.message);
        }
        EXPECT_EQ(lines, cases[i].lines) << "case " << i;
        EXPECT_EQ(journal, cases[i].calls) << "case " << i;
    }
}

TEST_F(GameEventsTest, HandlersRunInOrderOncePerOccurrenceAndRemovalTakesTheLast) {
    auto a = Make("a");
    auto b = Make("b");
    GameEvents::OnGameOver.Add(*a, &Listener::Ping);
    GameEvents::OnGameOver.Add(*b, &Listener::Ping);
    GameEvents::OnGameOver.Add(*a, &Listener::Ping);
    GameEvents::InvokeGameOver();
    EXPECT_THAT(journal, ElementsAre("a.ping", "b.ping", "a.ping"));

    journal.clear();
    // Adding the same handler twice keeps two entries, and one Remove takes one of them: a, b, a
    // becomes a, b. Emptying the list therefore needs two more calls.
    GameEvents::OnGameOver.Remove(*a, &Listener::Ping);
    GameEvents::InvokeGameOver();
    // Had the first occurrence gone, b would now come first.
    EXPECT_THAT(journal, ElementsAre("a.ping", "b.ping"));

    journal.clear();
    GameEvents::OnGameOver.Remove(*a, &Listener::Ping);
    GameEvents::OnGameOver.Remove(*b, &Listener::Ping);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 0u);
    GameEvents::InvokeGameOver();
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(GameEventsTest, RemovalMatchesOnlyTheSameObjectAndOperation) {
    auto a = Make("a");
    auto other = Make("other");
    GameEvents::OnGameStart.Add(*a, &Listener::Ping);

    // A Remove that matches nothing is quietly ignored, so the single subscription must still be
    // there after these three calls.
    GameEvents::OnGameStart.Remove(*other, &Listener::Ping);  // same class, other object
    GameEvents::OnGameStart.Remove(*a, &Listener::Pong);      // same object, other operation
    GameEvents::OnGameOver.Remove(*a, &Listener::Ping);       // other event
    EXPECT_TRUE(GameEvents::OnGameStart.Contains(*a, &Listener::Ping));
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 1u);

    // A handler made afresh from the same object and operation is equal to the stored one,
    // whichever form named the operation.
    GameEvents::OnGameStart.Remove<&Listener::Ping>(*a);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    // The reverse pairing: added through the template form, then found and removed through the
    // argument form.
    GameEvents::OnGameStart.Add<&Listener::Pong>(*a);
    EXPECT_TRUE(GameEvents::OnGameStart.Contains(*a, &Listener::Pong));
    GameEvents::OnGameStart.Remove(*a, &Listener::Pong);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
}

TEST_F(GameEventsTest, NeighboursOfOneTypeEachCallTheirOwnOperation) {
    // Neighbours that call the same operation of the same type are dispatched together; the
    // operation chosen at run time and the one named as a template argument must both tell
    // one neighbour from the next.
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    GameEvents::OnGameOver.Add(*a, &Listener::Ping);
    GameEvents::OnGameOver.Add(*b, &Listener::Pong);
    GameEvents::OnGameOver.Add(*c, &Listener::Pong);
    GameEvents::OnGameOver.Add<&Listener::Ping>(*a);
    GameEvents::OnGameOver.Add<&Listener::Pong>(*b);
    GameEvents::OnGameOver.Add(*c, &Listener::Ping);
    GameEvents::InvokeGameOver();
    EXPECT_THAT(journal, ElementsAre("a.ping", "b.pong", "c.pong", "a.ping", "b.pong", "c.ping"));
}

TEST_F(GameEventsTest, ChangesDuringADispatchCountFromTheNextPublication) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    GameEvents::OnGameOver.Add(*a, &Listener::PingAndThen);
    GameEvents::OnGameOver.Add(*b, &Listener::Ping);
    Listener* pa = a.get();
    Listener* pb = b.get();
    Listener* pc = c.get();
    // The dispatch starts with the list a, b. These calls turn the current list into a, then a, c,
    // then c, but the running dispatch keeps walking the one it started with. So b is still called
    // and c is not; the next publication reaches c alone.
    a->_onPing = [pa, pb, pc] {
        GameEvents::OnGameOver.Remove(*pb, &Listener::Ping);  // not yet reached
        GameEvents::OnGameOver.Add(*pc, &Listener::Ping);
        GameEvents::OnGameOver.Remove(*pa, &Listener::PingAndThen);  // the one running now
    };

    GameEvents::InvokeGameOver();
    EXPECT_THAT(journal, ElementsAre("a.ping", "b.ping"));
    // The dispatch has ended, so the lists it replaced are freed.
    EXPECT_EQ(bus_detail::RetiredCount(), 0u);

    journal.clear();
    GameEvents::InvokeGameOver();
    EXPECT_THAT(journal, ElementsAre("c.ping"));
}

TEST_F(GameEventsTest, AHandlerMayPublishAndTheNestedDispatchRunsAtOnce) {
    auto a = Make("a");
    auto b = Make("b");
    GameEvents::OnGameOver.Add(*a, &Listener::PingAndThen);
    // Added after PingAndThen so that the outer dispatch still has a handler to run once the
    // nested one returns.
    GameEvents::OnGameOver.Add(*a, &Listener::Pong);
    GameEvents::OnCameraShakeStop.Add(*b, &Listener::Ping);
    a->_onPing = [] { GameEvents::InvokeCameraShakeStop(); };

    GameEvents::InvokeGameOver();
    // The inner publish returns only after its handlers have run, which puts b between the two
    // calls on a. A queued publication would put "b.ping" last.
    EXPECT_THAT(journal, ElementsAre("a.ping", "b.ping", "a.pong"));
}

TEST_F(GameEventsTest, DestroyedSubscribersAreSkippedAndDropped) {
    auto a = Make("a");
    auto b = Make("b");
    GameEvents::OnLevelSuccess.Add(*a, &Listener::Ping);
    GameEvents::OnLevelSuccess.Add(*b, &Listener::Ping);
    GameEvents::OnLevelSuccess.Add(*a, &Listener::Pong);
    a.reset();  // gone without removing its handlers
    // A new object that takes over the freed registry slot is not mistaken for the dead one.
    auto c = Make("c");

    // The list still holds three entries: Ping and Pong of the dead a, with b between them.
    // Reaching b shows that a dead entry is stepped over and does not end the dispatch, and c,
    // which never subscribed, must not appear.
    GameEvents::InvokeLevelSuccess();
    EXPECT_THAT(journal, ElementsAre("b.ping"));
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 1u);
}

/// A component that destroys its own object when the game ends, as a level's props do, and
/// removes its handler when it is destroyed, as every subscriber does.
class SelfDestroyer : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

    void Subscribe() { GameEvents::OnGameOver.Add<&SelfDestroyer::OnGameOver>(*this); }
    void OnGameOver() {
        journal->push_back(Owner().Name() + ".gameOver");
        GetEngine().Destroy(Owner());
    }

protected:
    void OnDestroy() override {
        journal->push_back(Owner().Name() + ".destroyed");
        GameEvents::OnGameOver.Remove<&SelfDestroyer::OnGameOver>(*this);
    }
};

TEST_F(GameEventsTest, AComponentMayDestroyItsOwnObjectInsideItsHandler) {
    engine::RegisterType<SelfDestroyer>("GameEventsTestSelfDestroyer");
    engine::Engine engine;
    auto make = [&](const char* name) {
        auto* c = engine.CreateObject(name).AddComponent<SelfDestroyer>();
        c->journal = &journal;
        c->Subscribe();
        return engine::Ref<SelfDestroyer>(*c);
    };
    const auto first = make("First");
    auto after = Make("after");
    GameEvents::OnGameOver.Add(*after, &Listener::Ping);
    const auto second = make("Second");

    GameEvents::InvokeGameOver();
    // Marked, not gone: the dispatch goes on to everyone after it, on live memory.
    EXPECT_THAT(journal, ElementsAre("First.gameOver", "after.ping", "Second.gameOver"));
    GameEvents::InvokeGameOver();  // still subscribed until the end of the frame: harmless
    journal.clear();
    engine.Tick(0.02f);
    EXPECT_THAT(journal, ElementsAre("First.destroyed", "Second.destroyed"));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);

    journal.clear();
    GameEvents::InvokeGameOver();
    EXPECT_THAT(journal, ElementsAre("after.ping"));
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 1u);
}

TEST_F(GameEventsTest, AFailingHandlerStopsTheDispatchAndReachesThePublisher) {
    auto a = Make("a");
    auto b = Make("b");
    // The failing handler goes first, so an empty journal proves that b was not reached after the
    // exception.
    GameEvents::OnGameStart.Add(*a, &Listener::Throw);
    GameEvents::OnGameStart.Add(*b, &Listener::Ping);

    EXPECT_THROW(GameEvents::InvokeGameStart(), std::runtime_error);
    EXPECT_THAT(journal, IsEmpty());

    // The aborted dispatch released its snapshot: later changes are freed as usual.
    GameEvents::OnGameStart.Remove(*a, &Listener::Throw);
    EXPECT_EQ(bus_detail::RetiredCount(), 0u);
    // The handler of b survived the failed dispatch: an exception aborts one publication but does
    // not unsubscribe the remaining handlers.
    GameEvents::InvokeGameStart();
    EXPECT_THAT(journal, ElementsAre("b.ping"));
}

TEST_F(GameEventsTest, ResetEmptiesEveryEvent) {
    auto a = Make("a");
    // The three events differ in their arguments (none, one int, two floats), so the reset is
    // checked across handler signatures.
    GameEvents::OnGameStart.Add(*a, &Listener::Ping);
    GameEvents::OnLevelLoaded.Add(*a, &Listener::OnLevel);
    GameEvents::OnCameraShake.Add(*a, &Listener::OnShake);
    GameEvents::Reset();
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnLevelLoaded.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnCameraShake.HandlerCount(), 0u);
    GameEvents::InvokeGameStart();
    EXPECT_THAT(journal, IsEmpty());
}

// Writers on several threads while the main thread and another thread publish: every add and
// remove lands exactly once (the compare-and-swap retries), and no dispatch walks a freed list
// (ASan).
TEST_F(GameEventsTest, ConcurrentWritersLoseNoChangeWhileOthersPublish) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::string> otherSink;  // written by the publishing thread only
    std::vector<std::string> mainSink;   // written by the main thread only
    std::vector<std::unique_ptr<Listener>> forOther;
    std::vector<std::unique_ptr<Listener>> forMain;
    // All listeners exist before the first thread starts and live past the joins. The threads can
    // therefore index the vectors without a lock: nothing reallocates, and no handler meets a
    // destroyed object.
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        forOther.push_back(std::make_unique<Listener>("l", otherSink));
        forMain.push_back(std::make_unique<Listener>("l", mainSink));
    }

    std::atomic<int> writersLeft{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run. It gives a
        // writer its own slice of listeners: writer 2 handles 400 to 599.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                GameEvents::OnGameOver.Add<&Listener::Ping>(*forOther[t * kPerThread + i]);
                GameEvents::OnLevelSuccess.Add<&Listener::Ping>(*forMain[t * kPerThread + i]);
            }
            // Removes the even offsets, 100 of the 200 a writer added, so 400 of the 800
            // subscriptions per event remain.
            for (int i = 0; i < kPerThread; i += 2) {
                GameEvents::OnGameOver.Remove<&Listener::Ping>(*forOther[t * kPerThread + i]);
                GameEvents::OnLevelSuccess.Remove<&Listener::Ping>(*forMain[t * kPerThread + i]);
            }
            // Counted down after the writer's last change, so the publishing loops keep running
            // for as long as any list is being changed.
            writersLeft.fetch_sub(1);
        });
    }
    threads.emplace_back([&] {
        // Until the join, OnGameOver is published on this thread alone. Handlers run on the
        // publishing thread, so `otherSink` needs no lock; the main thread has the same
        // arrangement with OnLevelSuccess and `mainSink`.
        while (writersLeft.load() > 0) {
            GameEvents::InvokeGameOver();
            otherSink.clear();
        }
    });
    while (writersLeft.load() > 0) {
        GameEvents::InvokeLevelSuccess();
        mainSink.clear();
    }
    // The join must come before the checks: from here on the main thread may publish OnGameOver
    // and read `otherSink` without racing the other publisher.
    for (auto& t : threads) t.join();

    constexpr auto kLeft = static_cast<std::size_t>(kThreads * kPerThread / 2);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), kLeft);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), kLeft);
    GameEvents::InvokeGameOver();
    // The publishing thread cleared its sink after each round, so the sink now holds this last
    // publication alone, with one entry per remaining handler.
    EXPECT_EQ(otherSink.size(), kLeft);
    EXPECT_EQ(bus_detail::RetiredCount(), 0u) << "freed once the main thread read again";
}

}  // namespace
}  // namespace tz::vesk::game

namespace tz::vesk::game {
namespace {

// Lists of one or two handlers are dispatched from a copy on the main thread; the rules are the
// same as for longer lists.
class ShortListTest : public GameEventsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortListTest, ADeadSubscriberIsSkippedAndDropped) {
    const int handlers = GetParam();
    auto dead = Make("dead");
    auto live = Make("live");
    GameEvents::OnCollectDiamond.Add(*dead, &Listener::Ping);
    if (handlers == 2) GameEvents::OnCollectDiamond.Add(*live, &Listener::Ping);
    dead.reset();

    GameEvents::InvokeCollectDiamond();
    if (handlers == 2) {
        EXPECT_THAT(journal, ElementsAre("live.ping"));
    } else {
        EXPECT_THAT(journal, IsEmpty());
    }
    EXPECT_EQ(GameEvents::OnCollectDiamond.HandlerCount(), static_cast<std::size_t>(handlers - 1));
}

TEST_P(ShortListTest, AHandlerThatEmptiesTheListWhileItRunsFinishesTheDispatch) {
    // The list is replaced and freed under the running dispatch (ASan watches): the handler
    // that is not reached yet still runs, from the copy.
    const int handlers = GetParam();
    auto a = Make("a");
    auto b = Make("b");
    GameEvents::OnNextLevelClicked.Add(*a, &Listener::PingAndThen);  // operation chosen at run time
    if (handlers == 2) GameEvents::OnNextLevelClicked.Add<&Listener::Ping>(*b);
    Listener* pa = a.get();
    Listener* pb = b.get();
    a->_onPing = [pa, pb] {
        GameEvents::OnNextLevelClicked.Remove(*pa, &Listener::PingAndThen);
        GameEvents::OnNextLevelClicked.Remove<&Listener::Ping>(*pb);
    };

    GameEvents::InvokeNextLevelClicked();
    if (handlers == 2) {
        EXPECT_THAT(journal, ElementsAre("a.ping", "b.ping"));
    } else {
        EXPECT_THAT(journal, ElementsAre("a.ping"));
    }
    EXPECT_EQ(GameEvents::OnNextLevelClicked.HandlerCount(), 0u);
    EXPECT_EQ(bus_detail::RetiredCount(), 0u);
}

TEST_P(ShortListTest, ListsReplacedOnAnotherThreadAreFreedByTheNextMainThreadDispatch) {
    const int handlers = GetParam();
    auto a = Make("a");
    auto b = Make("b");
    GameEvents::OnCameraShakeStop.Add(*a, &Listener::Ping);
    if (handlers == 2) GameEvents::OnCameraShakeStop.Add(*b, &Listener::Ping);
    std::thread([&] {
        GameEvents::OnRestartLevelClicked.Add(*b, &Listener::Pong);
        GameEvents::OnRestartLevelClicked.Add(*a, &Listener::Pong);  // retires a list
    }).join();
    ASSERT_EQ(bus_detail::RetiredCount(), 1u);

    GameEvents::InvokeCameraShakeStop();
    EXPECT_EQ(bus_detail::RetiredCount(), 0u);
    EXPECT_EQ(journal.size(), static_cast<std::size_t>(handlers));
}

INSTANTIATE_TEST_SUITE_P(Handlers, ShortListTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == 1 ? std::string("One") : std::string("Two");
                         });

}  // namespace
}  // namespace tz::vesk::game

namespace tz::vesk::game {
namespace {

// On the main thread a list whose subscribers were all seen alive is dispatched without
// resolving their ids for as long as no object is destroyed. These cases destroy objects at the
// points where such a dispatch could miss it: between two publications, and inside a handler,
// before the handlers after it run. Lists of one and two handlers take the copied dispatch,
// longer ones the general one, which calls neighbours of one type and operation together: the
// layouts put the acting handler and its victims in one such run, in runs of their own, or in
// runs of one.
enum class Layout {
    ActorApart,   ///< l0: PingAndThen; the others: Ping
    OneRun,       ///< every listener: PingAndThen
    Alternating,  ///< even listeners: PingAndThen; odd ones: Ping
};

constexpr Layout kLayouts[] = {Layout::ActorApart, Layout::OneRun, Layout::Alternating};

std::string LayoutName(Layout layout) {
    switch (layout) {
        case Layout::ActorApart:
            return "actor apart";
        case Layout::OneRun:
            return "one run";
        case Layout::Alternating:
            return "alternating";
    }
    return "?";
}

class SubscriberLivenessTest : public GameEventsTest {
protected:
    /// Subscribes `count` listeners "l0", "l1", ... to OnCollectDiamond; l0 may act on its ping.
    void Subscribe(int count, Layout layout = Layout::ActorApart) {
        listeners.clear();
        acts.clear();
        for (int i = 0; i < count; ++i) {
            listeners.push_back(Make("l" + std::to_string(i)));
            acts.push_back(i == 0 || layout == Layout::OneRun ||
                           (layout == Layout::Alternating && i % 2 == 0));
            if (acts.back()) {
                GameEvents::OnCollectDiamond.Add<&Listener::PingAndThen>(*listeners.back());
            } else {
                GameEvents::OnCollectDiamond.Add<&Listener::Ping>(*listeners.back());
            }
        }
    }

    void Unsubscribe(std::size_t i) {
        if (acts[i]) {
            GameEvents::OnCollectDiamond.Remove<&Listener::PingAndThen>(*listeners[i]);
        } else {
            GameEvents::OnCollectDiamond.Remove<&Listener::Ping>(*listeners[i]);
        }
    }

    /// The journal a publication writes with the listeners still alive now.
    std::vector<std::string> PingsOfTheLiving() const {
        std::vector<std::string> pings;
        for (std::size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i]) pings.push_back("l" + std::to_string(i) + ".ping");
        return pings;
    }

    std::size_t Living() const {
        std::size_t count = 0;
        for (const auto& listener : listeners) count += listener != nullptr;
        return count;
    }

    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<bool> acts;  ///< which listeners subscribed PingAndThen
};

constexpr int kListLengths[] = {1, 2, 3, 8};

TEST_F(SubscriberLivenessTest, ASubscriberDestroyedBetweenPublicationsIsSkippedAndDropped) {
    for (const Layout layout : kLayouts) {
        for (const int length : kListLengths) {
            for (int victim = 0; victim < length; victim += std::max(1, length - 1)) {
                SCOPED_TRACE(LayoutName(layout) + ", list of " + std::to_string(length) +
                             ", victim l" + std::to_string(victim));
                GameEvents::Reset();
                Subscribe(length, layout);
                GameEvents::InvokeCollectDiamond();  // every subscriber seen alive
                listeners[static_cast<std::size_t>(victim)].reset();
                auto inTheFreedSlot = Make("new");  // same registry slot, newer generation

                journal.clear();
                GameEvents::InvokeCollectDiamond();
                EXPECT_EQ(journal, PingsOfTheLiving());
                EXPECT_EQ(GameEvents::OnCollectDiamond.HandlerCount(), Living());
            }
        }
    }
}

TEST_F(SubscriberLivenessTest, ASubscriberDestroyedByAnEarlierHandlerIsNotCalled) {
    for (const Layout layout : kLayouts) {
        for (const int length : kListLengths) {
            for (int victim = 1; victim < length; victim += std::max(1, length - 2)) {
                SCOPED_TRACE(LayoutName(layout) + ", list of " + std::to_string(length) +
                             ", victim l" + std::to_string(victim));
                GameEvents::Reset();
                Subscribe(length, layout);
                GameEvents::InvokeCollectDiamond();
                std::unique_ptr<Listener> inTheFreedSlot;
                // The nearest acting listener before the victim, so that the call that
                // destroys it may come in the middle of a run.
                auto actor = static_cast<std::size_t>(victim - 1);
                while (!acts[actor]) --actor;
                listeners[actor]->_onPing = [&, victim] {
                    listeners[static_cast<std::size_t>(victim)].reset();
                    inTheFreedSlot = Make("new");
                };

                journal.clear();
                GameEvents::InvokeCollectDiamond();  // ASan: nothing reaches the freed listener
                EXPECT_EQ(journal, PingsOfTheLiving());
                EXPECT_EQ(GameEvents::OnCollectDiamond.HandlerCount(), Living());
                EXPECT_EQ(bus_detail::RetiredCount(), 0u);
            }
        }
    }
}

TEST_F(SubscriberLivenessTest, AnotherObjectDestroyedByAHandlerSkipsNobody) {
    for (const Layout layout : kLayouts) {
        for (const int length : kListLengths) {
            SCOPED_TRACE(LayoutName(layout) + ", list of " + std::to_string(length));
            GameEvents::Reset();
            Subscribe(length, layout);
            auto bystander = Make("bystander");
            GameEvents::InvokeCollectDiamond();
            listeners[0]->_onPing = [&] { bystander.reset(); };

            journal.clear();
            GameEvents::InvokeCollectDiamond();
            EXPECT_EQ(journal, PingsOfTheLiving());
            EXPECT_EQ(GameEvents::OnCollectDiamond.HandlerCount(),
                      static_cast<std::size_t>(length));
        }
    }
}

TEST_F(SubscriberLivenessTest, AHandlerThatEmptiesALongListFinishesTheDispatchFromItsSnapshot) {
    for (const Layout layout : kLayouts) {
        for (const int length : {3, 8}) {
            SCOPED_TRACE(LayoutName(layout) + ", list of " + std::to_string(length));
            GameEvents::Reset();
            Subscribe(length, layout);
            GameEvents::InvokeCollectDiamond();
            listeners[0]->_onPing = [&] {
                for (std::size_t i = 0; i < listeners.size(); ++i) Unsubscribe(i);
            };

            journal.clear();
            GameEvents::InvokeCollectDiamond();
            EXPECT_EQ(journal, PingsOfTheLiving());
            EXPECT_EQ(GameEvents::OnCollectDiamond.HandlerCount(), 0u);
            EXPECT_EQ(bus_detail::RetiredCount(), 0u) << "the dispatch's snapshot freed at its end";
        }
    }
}

}  // namespace
}  // namespace tz::vesk::game
