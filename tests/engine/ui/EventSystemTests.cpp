/*
 * Feeds finger and mouse events into the fixture's input queue, ticks the engine and checks how
 * the widgets under the pointer react. The canvas and the event system are made in the fixture's
 * constructor, so a test only adds its own widgets and listeners. A press goes to the graphic at
 * that point and from there up through its parents to a component that handles it. Events pushed
 * before one tick are handled together, so a test that looks at a state between press and release
 * needs a tick in between. The last tests cover operations named in data and the opening of a
 * popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupWindow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

/// Records the clicks that reach it and optionally takes them.
class ClickRecorder final : public Component, public IPointerClickHandler {
public:
    // The count goes up before the event is taken, so a click that stops here is still counted
    // here.
    void OnPointerClick(PointerEventData& eventData) override {
        ++clicks;
        if (take) eventData.Use();
    }
    int clicks = 0;
    bool take = false;
};

class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() {
        canvas = &MakeCanvas("Canvas");
        events = &MakeEventSystem();
    }

    // The button shares its object with the image: the image supplies the rectangle that is hit,
    // and the button handles the click on the same object.
    Button& MakeButton(Component& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size) {
        Image& image = MakeImage(parent, name, position, size);
        return *image.Owner().AddComponent<Button>();
    }

    // Canvas points are measured from the centre of the canvas and screen points from a corner, so
    // {10, 10} becomes {550, 970}.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540, 960); }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(EventSystemTest, ATapOnAButtonClicksItOnceAndSlidingOffCancels) {
    Button& button = MakeButton(*canvas, "Button", {0, 0}, {200, 100});
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    Tap(Screen({10, 10}));
    EXPECT_EQ(clicks, 1);

    // The press gets a tick of its own because IsPressed can only be seen before the release is
    // handled.
    queue->PushFingerDown(0, Screen({10, 10}));
    engine.Tick(kFrame);
    EXPECT_TRUE(button.IsPressed());
    // The button covers x from -100 to 100, so 300 is well outside it. The move and the release
    // share one tick, and the release must still count as off the button.
    queue->PushFingerMove(0, Screen({300, 10}));
    queue->PushFingerUp(0, Screen({300, 10}));
    engine.Tick(kFrame);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Tap(Screen({10, 10}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MouseClicksAndTapsInOneFrameReachButtonsToo) {
    Button& button = MakeButton(*canvas, "Button", {0, 0}, {200, 100});
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // Press and release both wait in the queue when the tick starts. Looking only at the pointer's
    // state at the end of the frame would show nothing pressed and miss the click.
    queue->PushMouseDown(Screen({0, 0}));
    queue->PushMouseUp(Screen({0, 0}));
    engine.Tick(kFrame);
    // Finger 3 goes down with no lower finger in use, so ids need not start at 0 or be
    // consecutive.
    queue->PushFingerDown(3, Screen({5, 5}));
    queue->PushFingerUp(3, Screen({5, 5}));
    engine.Tick(kFrame);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AClickBubblesUpFromTheHitGraphicUntilAHandlerUsesIt) {
    // The panel covers x from -300 to 300, the icon -50 to 50 and the middle element 150 to 250. A
    // tap at 0 therefore starts at the icon and one at 200 at the inner image.
    RectTransform& panelRect = MakeElement(*canvas, "Panel", {0, 0}, {600, 600});
    auto* panel = panelRect.Owner().AddComponent<ClickRecorder>();
    Image& icon = MakeImage(panelRect, "Icon", {0, 0}, {100, 100});  // no handler of its own
    auto* middle = MakeElement(panelRect, "Middle", {200, 0}, {100, 100})
                       .Owner()
                       .AddComponent<ClickRecorder>();
    // MakeElement adds no graphic, so the middle element cannot be hit by itself. This image fills
    // it and gives the click a place to start from.
    MakeImage(*middle, "Inner", {0, 0}, {100, 100});
    (void)icon;

    Tap(Screen({0, 0}));  // the icon has no handler: the panel hears it
    EXPECT_EQ(panel->clicks, 1);

    Tap(Screen({200, 0}));  // not taken by the middle element: it goes on to the panel
    EXPECT_EQ(middle->clicks, 1);
    EXPECT_EQ(panel->clicks, 2);

    middle->take = true;  // taken: it stops there
    Tap(Screen({200, 0}));
    EXPECT_EQ(middle->clicks, 2);
    EXPECT_EQ(panel->clicks, 2);
}

TEST_F(EventSystemTest, FingersThatGoDownOnTheUiAreKnownAsSuchByTheTouchLibrary) {
    // The panel ends at x 100, so the finger at 0 starts on it and the one at 300 beside it.
    MakeImage(*canvas, "Panel", {0, 0}, {200, 200});
    EXPECT_TRUE(input->IsPointOverUi(Screen({0, 0})));
    EXPECT_FALSE(input->IsPointOverUi(Screen({300, 0})));
    queue->PushFingerDown(0, Screen({0, 0}));
    queue->PushFingerDown(1, Screen({300, 0}));
    engine.Tick(kFrame);
    EXPECT_TRUE(input->FindFinger(0)->startedOverGui);
    EXPECT_FALSE(input->FindFinger(1)->startedOverGui);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject());  // the mouse has not been used

    // The panel is still there; with the event system disabled the same point no longer counts as
    // over the UI.
    events->SetEnabled(false);
    EXPECT_FALSE(input->IsPointOverUi(Screen({0, 0})));
}

TEST_F(EventSystemTest, ASliderNotifiesOnlyRealChangesAndFollowsThePointer) {
    Image& track = MakeImage(*canvas, "Slider", {0, 0}, {400, 50});  // x in [-200, 200)
    Slider& slider = *track.Owner().AddComponent<Slider>();
    std::vector<float> heard;
    slider.OnValueChanged().AddListener([&](float v) { heard.push_back(v); });

    slider.SetValue(0.25f);
    slider.SetValue(0.25f);  // no change, no notice
    slider.SetValue(7.0f);   // clamped to 1
    // Puts the slider back to 0 silently. The press below then makes a real change, and the list
    // holds only 0.25 and the clamped 1.
    slider.SetValueWithoutNotify(0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));

    heard.clear();
    // The track starts at -200 and is 400 wide, so x 100 gives (100 + 200) / 400 = 0.75.
    queue->PushFingerDown(0, Screen({100, 0}));  // three quarters along
    engine.Tick(kFrame);
    queue->PushFingerMove(0, Screen({-200, 0}));
    engine.Tick(kFrame);
    // Released where the last move ended, at value 0, so the release adds no third notice.
    queue->PushFingerUp(0, Screen({-200, 0}));
    engine.Tick(kFrame);
    EXPECT_EQ(heard, (std::vector<float>{0.75f, 0.0f}));

    slider._wholeNumbers = true;
    slider.SetValue(0.6f);
    EXPECT_EQ(slider.Value(), 1.0f);
}

TEST_F(EventSystemTest, TogglesAndSwitchesFlipOnAClick) {
    Image& box = MakeImage(*canvas, "Toggle", {-200, 0}, {100, 100});
    Image& check = MakeImage(box, "Check", {0, 0}, {80, 80});
    // The check lies on top of the box. As it takes no hits, the tap lands on the box's own image.
    check.SetRaycastTarget(false);
    Toggle& toggle = *box.Owner().AddComponent<Toggle>();
    toggle._graphic = &check;
    std::vector<bool> heard;
    toggle.OnValueChanged().AddListener([&](bool on) { heard.push_back(on); });

    // The toggle starts on, so the first tap turns it off and the first value heard is false.
    Tap(Screen({-200, 0}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(check.DrawAlpha(), 0.0f);
    Tap(Screen({-200, 0}));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(check.DrawAlpha(), 1.0f);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    Image& track = MakeImage(*canvas, "Switch", {200, 0}, {160, 80});
    RectTransform& knob = MakeElement(track, "Knob", {0, 0}, {80, 80});
    Switch& control = *track.Owner().AddComponent<Switch>();
    control._knob = &knob;
    control._background = &track;
    // The switch also starts on. One tap moves the knob's anchor to the left end and gives the
    // track its off colour; the track is both the graphic that is hit and the background.
    Tap(Screen({200, 0}));
    EXPECT_FALSE(control.IsOn());
    EXPECT_EQ(knob.AnchorMin().x, 0.0f);
    EXPECT_EQ(track.GetColor(), control._offColor);
}

TEST_F(EventSystemTest, ButtonsCallTheOperationsTheDataNames) {
    Button& button = MakeButton(*canvas, "Close", {0, 0}, {100, 100});
    RectTransform& window = MakeElement(*canvas, "Window", {300, 0}, {100, 100});
    auto* popup = window.Owner().AddComponent<PopupWindow>();
    // Targets and operations are paired by index. The first pair closes the window, and the second
    // names an operation the popup lacks: it must end in a logged error, not stop the first from
    // working.
    button._onClickTargets = {Ref<Component>(*popup), Ref<Component>(*popup)};
    button._onClickOperations = {"Close", "Vanish"};
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });

    Tap(Screen({0, 0}));
    // The first sink holds a reference to the local list of errors, so it is replaced before that
    // list goes out of scope.
    Log::SetSink([](LogLevel, std::string_view) {});
    EXPECT_FALSE(window.Owner().ActiveSelf());
    EXPECT_EQ(errors, (std::vector<std::string>{"Close: PopupWindow has no operation \"Vanish\""}));
}

TEST_F(EventSystemTest, APopupWindowOpensWithAPopOnRealTime) {
    RectTransform& window = MakeElement(*canvas, "Window", {0, 0}, {100, 100});
    window.Owner().SetActive(false);
    auto* popup = window.Owner().AddComponent<PopupWindow>();
    // Game time stands still from here on, so the pop can finish only if it runs on real time.
    engine.SetTimeScale(0.0f);
    popup->Open();
    EXPECT_TRUE(popup->IsOpen());
    // Opening sets the starting scale at once, before any tick. The loop below then gives the pop
    // 30 frames to reach full size.
    EXPECT_FLOAT_EQ(window.GetTransform().LocalScale().x, 0.85f);
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(window.GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace engine::testing
