/*
 * Drives the input system one engine tick at a time and checks what it reports about fingers, the
 * mouse and the back key. A test queues raw events on the back end, calls Tick so that the input
 * system takes them in, then reads its state or the journal that listener components wrote. An
 * event therefore shows up only after the next tick, and whatever is queued between two ticks
 * belongs to one frame. The fixture holds one engine with its input system, back end and journal,
 * built anew for each test, so frame numbers start again at 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"

namespace engine::testing {
namespace {

// The time step given to each tick. The checks count frames, so none of them depends on its
// length.
constexpr float kFrame = 1.0f / 60.0f;
using Journal = std::vector<std::string>;

/// Subscribes to both finger events when it starts, the way game components do, and writes
/// what it hears (and its own updates) into a journal.
class FingerListener : public Component {
public:
    Journal* journal = nullptr;
    std::string name = "listener";

    // Needs an engine that already has an InputSystem, because the result of Of is dereferenced
    // unchecked. Passing the component itself ties both handlers to its lifetime.
    void Subscribe() {
        InputSystem& input = *InputSystem::Of(GetEngine());
        input.SubscribeFingerDown(*this, &FingerListener::OnFingerDown);
        input.SubscribeFingerUp(*this, &FingerListener::OnFingerUp);
    }

protected:
    void OnUpdate() override { Write("update"); }

private:
    void OnFingerDown(const Finger& f) { Write("down " + std::to_string(f.index)); }
    void OnFingerUp(const Finger& f) { Write("up " + std::to_string(f.index)); }
    void Write(const std::string& what) {
        // The journal pointer must be set before the first tick, as updates write here too. An
        // entry reads like "a: down 0 @2": listener name, event with finger index, then the frame
        // it was heard in.
        journal->push_back(name + ": " + what + " @" + std::to_string(GetTime().frameCount));
    }
};

class InputScene : public ::testing::Test {
protected:
    InputScene() {
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        auto queue = std::make_unique<QueuedInputBackend>(glm::ivec2(1080, 1920));
        // The raw pointer is taken before the move hands ownership to the input system. Afterwards
        // the queue variable is empty, and the tests push events through the backend pointer.
        backend = queue.get();
        input->SetBackend(std::move(queue));
    }

    FingerListener& AddListener(const std::string& name) {
        auto* listener = engine.CreateObject(name).AddComponent<FingerListener>();
        listener->journal = &journal;
        listener->name = name;
        // Comes after the journal is set, so no handler can run without a place to write.
        listener->Subscribe();
        return *listener;
    }

    // The engine owns the input system, which in turn owns the back end, so the two raw pointers
    // below are valid only as long as this member lives.
    Engine engine;
    InputSystem* input = nullptr;
    QueuedInputBackend* backend = nullptr;
    Journal journal;
};

TEST_F(InputScene, FingerEventsAreRaisedInTheInputPhaseOfTheirFrame) {
    AddListener("a");
    // Uses up frame 1, whose update entry is then cleared. The events that follow fall in frames 2
    // and 3, and each must be written before the update of its own frame.
    engine.Tick(kFrame);
    journal.clear();

    backend->PushFingerDown(0, {540, 600});
    engine.Tick(kFrame);
    backend->PushFingerUp(0, {540, 600});
    engine.Tick(kFrame);
    EXPECT_EQ(journal, (Journal{"a: down 0 @2", "a: update @2", "a: up 0 @3", "a: update @3"}));
}

TEST_F(InputScene, FingersReportTheirMovementSinceTheLastFrame) {
    backend->PushFingerDown(0, {100, 100});
    engine.Tick(kFrame);
    ASSERT_EQ(input->Fingers().size(), 1u);
    // This is a copy, so it has to be fetched again after each tick to see the new state.
    Finger f = input->Fingers()[0];
    EXPECT_TRUE(f.active);
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.ScreenDelta(), glm::vec2(0, 0));

    backend->PushFingerMove(0, {120, 100});
    backend->PushFingerMove(0, {150, 120});  // two moves in one frame add up
    engine.Tick(kFrame);
    f = input->Fingers()[0];
    EXPECT_FALSE(f.down);
    // The delta runs from the position at the end of the last frame, (100, 100), to the last move,
    // (150, 120), which gives (50, 20).
    EXPECT_EQ(f.ScreenDelta(), glm::vec2(50, 20));

    engine.Tick(kFrame);  // no events: still down, not moving
    EXPECT_EQ(input->Fingers()[0].ScreenDelta(), glm::vec2(0, 0));
    EXPECT_EQ(input->Fingers()[0].screenPosition, glm::vec2(150, 120));

    backend->PushFingerUp(0, {160, 120});
    engine.Tick(kFrame);
    ASSERT_EQ(input->Fingers().size(), 1u);  // listed for the frame it was lifted in
    f = input->Fingers()[0];
    EXPECT_FALSE(f.active);
    EXPECT_TRUE(f.up);
    // Lifting at a new place still counts as movement: x goes from 150 to 160. The start position
    // stays where the finger first went down.
    EXPECT_EQ(f.ScreenDelta(), glm::vec2(10, 0));
    EXPECT_EQ(f.startScreenPosition, glm::vec2(100, 100));

    engine.Tick(kFrame);
    EXPECT_TRUE(input->Fingers().empty());
}

TEST_F(InputScene, SeveralFingersKeepTheOrderTheyWentDownInAndATapRaisesBothEvents) {
    AddListener("a");
    backend->PushFingerDown(3, {10, 10});
    backend->PushFingerDown(1, {20, 20});
    backend->PushFingerUp(1, {20, 20});
    engine.Tick(kFrame);
    EXPECT_EQ(journal, (Journal{"a: down 3 @1", "a: down 1 @1", "a: up 1 @1", "a: update @1"}));
    // Finger 1 is already lifted but still listed for this frame, so the list holds two fingers
    // while only finger 3 counts as active.
    ASSERT_EQ(input->Fingers().size(), 2u);
    EXPECT_EQ(input->Fingers()[0].index, 3);
    EXPECT_EQ(input->ActiveFingerCount(), 1);
    ASSERT_NE(input->FindFinger(1), nullptr);
    EXPECT_TRUE(input->FindFinger(1)->down && input->FindFinger(1)->up);

    backend->PushFingerCancel(3);  // a cancelled touch ends like a lifted one
    engine.Tick(kFrame);
    EXPECT_EQ(journal.back(), "a: update @2");
    EXPECT_EQ(journal[journal.size() - 2], "a: up 3 @2");
    EXPECT_EQ(input->ActiveFingerCount(), 0);
}

TEST_F(InputScene, MovesAndUpsOfUnknownFingersAreIgnored) {
    AddListener("a");
    backend->PushFingerMove(5, {1, 1});
    backend->PushFingerUp(5, {1, 1});
    engine.Tick(kFrame);
    EXPECT_TRUE(input->Fingers().empty());
    EXPECT_EQ(journal, (Journal{"a: update @1"}));
}

TEST_F(InputScene, HandlersOfDestroyedComponentsAreSkipped) {
    FingerListener& doomed = AddListener("doomed");
    Journal doomedJournal;
    // A journal of its own keeps this listener's entries out of the shared one, so the exact
    // comparison below sees only what "kept" wrote.
    doomed.journal = &doomedJournal;
    AddListener("kept");
    engine.Tick(kFrame);

    // Marked in this frame: skipped already, before the destruction pass releases it.
    engine.Destroy(doomed.Owner());
    journal.clear();
    backend->PushFingerDown(0, {1, 1});
    engine.Tick(kFrame);
    EXPECT_EQ(journal, (Journal{"kept: down 0 @2", "kept: update @2"}));
    EXPECT_EQ(std::count(doomedJournal.begin(), doomedJournal.end(), "doomed: down 0 @2"), 0);

    // Released: its handlers are dropped.
    backend->PushFingerUp(0, {1, 1});
    engine.Tick(kFrame);
    // One handler of each kind remains, those of "kept".
    EXPECT_EQ(input->FingerDownHandlerCount(), 1u);
    EXPECT_EQ(input->FingerUpHandlerCount(), 1u);
}

TEST_F(InputScene, HandlersMayChangeTheSubscriptionsWhileTheyRun) {
    FingerListener& owner = AddListener("owner");
    // Declared ahead of the first handler, which captures it by reference; it receives its value
    // further down, before any event is raised.
    InputSubscription second;
    int firstCalls = 0;
    int secondCalls = 0;
    int lateCalls = 0;
    input->SubscribeFingerDown(owner, [&](const Finger&) {
        ++firstCalls;
        input->Unsubscribe(second);
        input->SubscribeFingerDown(owner, [&](const Finger&) { ++lateCalls; });
    });
    second = input->SubscribeFingerDown(owner, [&](const Finger&) { ++secondCalls; });

    backend->PushFingerDown(0, {1, 1});
    engine.Tick(kFrame);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);  // removed by the first before its turn
    EXPECT_EQ(lateCalls, 0);    // added during the event: hears the next one

    // Finger 0 was never lifted, so a new finger supplies the second down event. The first handler
    // runs again and adds another late handler, but only the one added in the previous frame hears
    // this event, hence a count of 1.
    backend->PushFingerDown(1, {1, 1});
    engine.Tick(kFrame);
    EXPECT_EQ(lateCalls, 1);

    // Removes the handlers added through lambdas as well as the two the listener subscribed for
    // itself, since all of them were registered under the same owner.
    input->UnsubscribeAll(owner);
    EXPECT_EQ(input->FingerDownHandlerCount(), 0u);
    EXPECT_EQ(input->FingerUpHandlerCount(), 0u);
}

// One row of the table: the events queued before a tick and the state expected after it. The held
// flag describes the end of the frame, so a click that starts and ends within one frame has down
// and up set but not held.
struct MouseFrame {
    std::vector<PointerEvent> events;
    bool down, held, up;
    float axisX, axisY;
};

TEST_F(InputScene, MouseButtonStatesAndAxesFrameByFrame) {
    using P = PointerPhase;
    // The rows build on each other, because each movement is measured from where the previous row
    // left the pointer. The expected axes are a tenth of the pixels moved: from (500, 600) to
    // (600, 580) gives 10 and -2.
    const MouseFrame frames[] = {
        // A down places the pointer; it is no movement.
        {{PointerEvent::Mouse(P::Down, {500, 600})}, true, true, false, 0.0f, 0.0f},
        {{PointerEvent::Mouse(P::Move, {600, 580})}, false, true, false, 10.0f, -2.0f},
        {{}, false, true, false, 0.0f, 0.0f},
        {{PointerEvent::Mouse(P::Up, {610, 580})}, false, false, true, 1.0f, 0.0f},
        {{}, false, false, false, 0.0f, 0.0f},
        // Hovering moves the axes too; a click within one frame is down and up at once.
        {{PointerEvent::Mouse(P::Move, {620, 590}), PointerEvent::Mouse(P::Down, {620, 590}),
          PointerEvent::Mouse(P::Up, {620, 590})},
         true,
         false,
         true,
         1.0f,
         1.0f},
    };
    int frame = 0;
    for (const MouseFrame& f : frames) {
        for (const PointerEvent& e : f.events) backend->Push(e);
        engine.Tick(kFrame);
        SCOPED_TRACE("frame " + std::to_string(++frame));
        EXPECT_EQ(input->MouseButtonDown(), f.down);
        EXPECT_EQ(input->MouseButton(), f.held);
        EXPECT_EQ(input->MouseButtonUp(), f.up);
        EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), f.axisX);
        EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), f.axisY);
    }
    EXPECT_EQ(input->MousePosition(), glm::vec2(620, 590));
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputScene, AxisSensitivityComesFromTheSettings) {
    input->SetSettings({.mouseAxisSensitivity = 0.5f});
    // Places the pointer first, so that the next move has a known start. From there 100 and 40
    // pixels at a sensitivity of 0.5 give 50 and 20.
    backend->PushMouseMove({0, 0});
    engine.Tick(kFrame);
    backend->PushMouseMove({100, 40});
    engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 50.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), 20.0f);
}

TEST_F(InputScene, TheMouseDrivesAFingerOnlyWhenTheSettingsSaySo) {
    AddListener("a");
    backend->PushMouseDown({10, 10});
    engine.Tick(kFrame);
    EXPECT_TRUE(input->Fingers().empty());
    backend->PushMouseUp({10, 10});
    engine.Tick(kFrame);

    // Switched on while the button is up, after two frames in which the mouse raised no finger
    // events. The journal therefore starts at frame 3, and the simulated finger carries index -1.
    input->SetSettings({.simulateFingerFromMouse = true});
    journal.clear();
    backend->PushMouseDown({10, 10});
    engine.Tick(kFrame);
    backend->PushMouseMove({30, 10});
    engine.Tick(kFrame);
    ASSERT_NE(input->FindFinger(kMouseFingerIndex), nullptr);
    EXPECT_EQ(input->FindFinger(kMouseFingerIndex)->ScreenDelta(), glm::vec2(20, 0));
    backend->PushMouseUp({30, 10});
    engine.Tick(kFrame);
    EXPECT_EQ(journal, (Journal{"a: down -1 @3", "a: update @3", "a: update @4", "a: up -1 @5",
                                "a: update @5"}));
}

TEST_F(InputScene, ThePointerOverUiTestIsAnsweredByTheInstalledHook) {
    EXPECT_FALSE(input->IsPointOverUi({10, 10}));
    // The hook replaces the default answer of false. Here it claims the area with y below 100, so
    // a finger starting at y = 50 is marked as begun over the UI and one at y = 500 is not.
    input->SetPointOverUiTest([](glm::vec2 p) { return p.y < 100.0f; });
    EXPECT_TRUE(input->IsPointOverUi({10, 10}));
    EXPECT_FALSE(input->IsPointOverUi({10, 500}));
    backend->PushFingerDown(0, {10, 50});
    backend->PushFingerDown(1, {10, 500});
    engine.Tick(kFrame);
    EXPECT_TRUE(input->FindFinger(0)->startedOverGui);
    EXPECT_FALSE(input->FindFinger(1)->startedOverGui);
}

TEST_F(InputScene, ReachedThroughTheEngineWithTheBackEndsScreenSize) {
    EXPECT_EQ(InputSystem::Of(engine), input);
    EXPECT_EQ(engine.GetSystem<InputSystem>(), input);
    EXPECT_EQ(input->ScreenSize(), glm::ivec2(1080, 1920));
    // An engine to which no input system was added yields null, so callers of Of that cannot be
    // sure of one have to check.
    Engine bare;
    EXPECT_EQ(InputSystem::Of(bare), nullptr);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(InputScene, TheBackKeyShowsForExactlyTheFrameAfterItsPress) {
    backend->Push(PointerEvent::BackKey());
    engine.Tick(kFrame);
    EXPECT_TRUE(input->BackKeyDown());
    engine.Tick(kFrame);
    EXPECT_FALSE(input->BackKeyDown());
    // Posting directly behaves like the queued event: the key is not seen until the next tick, and
    // it creates no finger.
    input->PostBackKey();  // from a host's event loop
    EXPECT_FALSE(input->BackKeyDown());
    engine.Tick(kFrame);
    EXPECT_TRUE(input->BackKeyDown());
    EXPECT_TRUE(input->Fingers().empty());
}

}  // namespace
}  // namespace engine::testing
