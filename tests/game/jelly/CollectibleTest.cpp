// Wobble — tests of the diamond pickup: counted once, announced once, gone after 0.35 s, and the
// jelly back at its size when the pulse ends.
#include "game/jelly/Collectible.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/jelly/RaycastFollower.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/UiManager.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

std::string Diamond(float z, const std::string& name = "Diamond") {
    return R"({"name": ")" + name + R"(", "transform": {"position": [0, 1, )" + std::to_string(z) +
           R"(]}, "components": [
             {"type": "SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.4}},
             {"type": "Collectible"}]})";
}

using CollectibleTest = HazardScene;

/// The game's access point and a HUD with a diamond icon in the top-right corner of an overlay
/// canvas, as the game scene has them.
class CollectibleHudTest : public HazardScene {
protected:
    CollectibleHudTest() {
        tz::vesk::game::RegisterGameUiTypes();
        engine.CreateObject("GameManager").AddComponent<GameManager>();
        engine::SceneObject& canvas = engine.CreateObject("Hud");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        hud = &canvas;
        engine::SceneObject& iconObject = engine.CreateObject("DiamondIcon");
        iconObject.GetTransform().SetParent(&canvas.GetTransform(), false);
        icon = iconObject.AddComponent<engine::RectTransform>();
        icon->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        icon->SetAnchoredPosition({-120.0f, -150.0f});
        icon->SetSizeDelta({80.0f, 80.0f});
        auto* ui = engine.CreateObject("UiManager").AddComponent<tz::vesk::game::UiManager>();
        ui->_diamondIcon = icon;
    }

    /// Builds the level and a main camera riding behind and above the runner, looking down
    /// the track.
    void BuildWithCamera(const std::string& trackObjects) {
        Build(trackObjects, 1.0f);
        engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetParent(&runner->GetTransform(), false);
        cameraObject.GetTransform().SetLocalPosition({0.0f, 4.0f, -6.0f});
        cameraObject.GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(25.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        cameraObject.AddComponent<engine::Camera>();
    }

    /// A level with one diamond ahead, run until the player picks it up; the diamond's object
    /// (dead when the pickup did not come).
    engine::Ref<engine::SceneObject> PickUp() {
        BuildWithCamera(Diamond(5));
        const engine::Ref<engine::SceneObject> object(
            &engine.FindFirstObjectOfType<Collectible>()->Owner());
        StartRun();
        if (!RunUntil([&] { return bus->collectDiamond > 0; }, 2.0f)) return {};
        return object;
    }

    /// The diamond on the screen and the icon's centre, in pixels.
    glm::vec2 OnScreen(const engine::SceneObject& diamond) const {
        const engine::Camera* camera = engine::Camera::Main(engine);
        return glm::vec2(camera->WorldToScreenPoint(diamond.GetTransform().Position(), SCREEN));
    }
    glm::vec2 IconOnScreen() const {
        return icon->RootCanvas()->CanvasToScreen(icon->CanvasRect().Center());
    }

    static constexpr glm::vec2 SCREEN = engine::UiSystem::DEFAULT_SCREEN;
    engine::SceneObject* hud = nullptr;
    engine::RectTransform* icon = nullptr;
};

TEST_F(CollectibleTest, APickupCountsAnnouncesPulsesAndIsGoneAfterThreeHundredFiftyMs) {
    Build(Diamond(5), 1.0f);
    auto* diamond = engine.FindFirstObjectOfType<Collectible>();
    const engine::Ref<engine::SceneObject> object(&diamond->Owner());
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return bus->collectDiamond > 0; }, 2.0f));
    EXPECT_EQ(bus->SoundCount(Sounds::Diamond), 1);
    EXPECT_EQ(jelly->CollectDiamonds(), 1);
    EXPECT_EQ(diamond->GetTransform().Parent(), &jelly->GetTransform()) << "rides with the player";
    Frames(3);
    EXPECT_GT(JellySize(), 1.0f) << "the pulse is under way";
    Frames(15);  // 0.3 s after pickup
    EXPECT_TRUE(object.IsAlive());
    Frames(6);
    EXPECT_FALSE(object.IsAlive()) << "destroyed at the end of its 0.35 s flight";
    EXPECT_EQ(JellySize(), 1.0f) << "the pulse ends on the pickup size";
    Seconds(1.0f);
    EXPECT_EQ(bus->collectDiamond, 1);
    EXPECT_EQ(bus->SoundCount(Sounds::Diamond), 1);
}

TEST_F(CollectibleTest, TwoDiamondsATenthOfASecondApartCountTwiceAndLeaveTheSizeAlone) {
    Build(Diamond(5, "First") + ", " + Diamond(5.65f, "Second"), 1.0f);
    StartRun();
    Seconds(2.5f);
    EXPECT_EQ(bus->collectDiamond, 2);
    EXPECT_EQ(jelly->CollectDiamonds(), 2);
    EXPECT_EQ(engine.FindFirstObjectOfType<Collectible>(), nullptr);
    EXPECT_NEAR(JellySize(), 1.0f, 1e-5f) << "an overlapping pulse returns to the size before both";
}

TEST_F(CollectibleTest, AnAbsentJellyBehindThePlayerCollectsNothing) {
    Build(Diamond(5), 1.0f);
    auto* follower = jelly->Owner().GetComponent<RaycastFollower>();
    follower->target = nullptr;
    StartRun();
    Seconds(2.0f);
    EXPECT_EQ(bus->collectDiamond, 0);
    EXPECT_NE(engine.FindFirstObjectOfType<Collectible>(), nullptr);
}

TEST_F(CollectibleHudTest, TheFlightEndsOnTheHudCounterAsTheCameraMovesAndKeepsItsTiming) {
    const engine::Ref<engine::SceneObject> object = PickUp();
    ASSERT_TRUE(object.IsAlive());
    Frames(7);  // the pop is over and the flight under way
    const float first = glm::distance(OnScreen(*object), IconOnScreen());
    float last = first;
    for (int frame = 0; frame < 11; ++frame) {  // to 0.3 s after pickup
        Frame();
        ASSERT_TRUE(object.IsAlive()) << "frame " << frame;
        const float now = glm::distance(OnScreen(*object), IconOnScreen());
        EXPECT_LT(now, last) << "frame " << frame << ": closing in on the icon";
        last = now;
    }
    // Linear in time: at 0.3 s, four fifths of the flight are done.
    EXPECT_LT(last, 0.3f * first) << "near the icon by the last frame of the flight";
    EXPECT_GT(first, 300.0f) << "picked up far from the icon";
    Frames(6);
    EXPECT_FALSE(object.IsAlive()) << "destroyed 0.35 s after pickup, as without a HUD";
    EXPECT_EQ(JellySize(), 1.0f);
}

TEST_F(CollectibleHudTest, TheLevelGoingMidFlightLeavesNothingRunning) {
    const engine::Ref<engine::SceneObject> object = PickUp();
    ASSERT_TRUE(object.IsAlive());
    Frames(10);
    DestroyLevel();
    Frames(30);
    EXPECT_FALSE(object.IsAlive());
    EXPECT_EQ(bus->collectDiamond, 1);
}

TEST_F(CollectibleHudTest, TheHudGoingMidFlightLeavesTheDiamondOnItsLastPointAndTiming) {
    const engine::Ref<engine::SceneObject> object = PickUp();
    ASSERT_TRUE(object.IsAlive());
    Frames(10);
    engine.Destroy(*hud);
    Frames(8);
    EXPECT_TRUE(object.IsAlive()) << "flies on to the last point it saw";
    Frames(6);
    EXPECT_FALSE(object.IsAlive());
}

}  // namespace
}  // namespace hazard_testing
