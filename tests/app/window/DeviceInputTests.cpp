/*
 * Feeds mouse and touch calls to a DeviceInput and checks the pointer events that come out of the
 * queue behind it. Positions must arrive in pixels with y pointing up, touches must get small
 * reusable indices, and losing focus must end whatever is still held. Tests make their calls first
 * and then collect the resulting events in one go with Take.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/window/DeviceInput.h"

namespace app::testing {
namespace {

using engine::PointerDevice;
using engine::PointerEvent;
using engine::PointerPhase;

class DeviceInputTest : public ::testing::Test {
protected:
    DeviceInputTest() : input(queue) {
        // A high-density window: 540 × 960 points, 1080 × 1920 pixels.
        input.SetSizes({540, 960}, {1080, 1920});
    }

    // Collecting also empties the queue, so each call returns just the events since the previous
    // one.
    std::vector<PointerEvent> Take() {
        std::vector<PointerEvent> events;
        queue.CollectEvents(1, events);
        return events;
    }

    // Declared before input, whose constructor takes it: members are built in this order and
    // destroyed in reverse.
    engine::QueuedInputBackend queue;
    DeviceInput input;
};

TEST_F(DeviceInputTest, MousePositionsBecomeDrawablePixelsWithYUp) {
    input.MouseButton(true, {100.0f, 0.0f});
    input.MouseMotion({270.0f, 960.0f});
    input.MouseButton(false, {270.0f, 480.0f});
    const auto events = Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].device, PointerDevice::Mouse);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    // Two pixels per point: x is 100 × 2 = 200, and y = 0 at the window's top becomes 1920 - 0 =
    // 1920.
    EXPECT_EQ(events[0].position, glm::vec2(200.0f, 1920.0f));
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].position, glm::vec2(540.0f, 0.0f));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].position, glm::vec2(540.0f, 960.0f));
    EXPECT_EQ(queue.ScreenSize(), glm::ivec2(1080, 1920));
}

TEST_F(DeviceInputTest, TouchesTakeTheLowestFreeFingerIndexAndUnknownOnesAreIgnored) {
    input.FingerDown(7, 1001, {0.5f, 0.25f});
    input.FingerDown(7, 1002, {0.1f, 0.1f});
    input.FingerUp(7, 1001, {0.5f, 0.5f});
    input.FingerDown(7, 1003, {0.9f, 0.9f});    // reuses index 0
    input.FingerMotion(7, 4242, {0.2f, 0.2f});  // never went down
    input.FingerUp(7, 4242, {0.2f, 0.2f});
    const auto events = Take();
    // Six calls but four events: the two for 4242 leave none.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].finger, 0);
    // Touch positions are fractions of the window: 0.5 × 1080 = 540 and (1 - 0.25) × 1920 = 1440.
    EXPECT_EQ(events[0].position, glm::vec2(540.0f, 1440.0f));
    EXPECT_EQ(events[1].finger, 1);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].finger, 0);
    EXPECT_EQ(events[3].phase, PointerPhase::Down);
    EXPECT_EQ(events[3].finger, 0);
    // Touches 1002 and 1003 are still down.
    EXPECT_EQ(input.ActiveFingerCount(), 2);
}

TEST_F(DeviceInputTest, LosingFocusEndsEveryTouchAndReleasesTheMouse) {
    input.FingerDown(1, 1, {0.5f, 0.5f});
    input.FingerDown(1, 2, {0.6f, 0.5f});
    input.FingerCancel(1, 1);
    input.MouseButton(true, {10.0f, 10.0f});
    // Throws away the events of the set-up, so that only those of FocusLost are counted.
    Take();
    input.FocusLost();
    const auto events = Take();
    // The first finger was already cancelled and must not be cancelled again.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].device, PointerDevice::Finger);
    EXPECT_EQ(events[0].phase, PointerPhase::Cancel);
    EXPECT_EQ(events[0].finger, 1);
    EXPECT_EQ(events[1].device, PointerDevice::Mouse);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    EXPECT_EQ(input.ActiveFingerCount(), 0);
    EXPECT_FALSE(input.MouseHeld());
    // A release the window reports after that is not a second Up.
    input.MouseButton(false, {10.0f, 10.0f});
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace app::testing
