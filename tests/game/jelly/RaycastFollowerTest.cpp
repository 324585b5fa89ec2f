// Wobble — tests of play start: the analytics level name, the play button, the free-moving
// player and the physics body frozen at the end of the run.
#include "game/jelly/RaycastFollower.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/TestAnalytics.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/AnalyticsLevelName.h"
#include "game/jelly/JellyTypes.h"

namespace {

using tz::vesk::game::AnalyticsLevelName;
using tz::vesk::game::GameEvents;

// Only the digits are padded to five and the sign is not counted: 3 gives Level00003, while -5
// gives Level-00005 with six characters after the word. Five is a minimum and not a limit, so
// 123456 keeps all its digits.
TEST(AnalyticsLevelName, PadsToFiveDigitsAndKeepsLongerNumbersAndTheSign) {
    const std::pair<int, const char*> cases[] = {
        {0, "Level00000"},     {3, "Level00003"},       {12, "Level00012"},
        {99999, "Level99999"}, {123456, "Level123456"}, {-5, "Level-00005"},
    };
    for (const auto& [level, name] : cases) EXPECT_EQ(AnalyticsLevelName(level), name);
}

// A test calls MakePlayer, then drives the component by a click, an event or ticks, and reads the
// result from the transform, the body or the recording services below.
class RaycastFollowerTest : public ::testing::Test {
protected:
    // Fifty ticks of this step make one second of play, on which the expected distances rest.
    static constexpr float DT = 0.02f;

    // The types are registered before any component is added, because MakePlayer looks up fields
    // through the type data. GameEvents is static and outlives a fixture, so it is reset before
    // this test's own listener is added.
    RaycastFollowerTest() {
        engine::RegisterPhysicsTypes();
        tz::vesk::game::RegisterFlowTypes();
        tz::vesk::game::RegisterJellyTypes();
        GameEvents::Reset();
        // With no gravity nothing but the component changes the player's height, so the tests can
        // compare x and y exactly.
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>(
            engine::PhysicsSettings{.gravity = {0.0f, 0.0f, 0.0f}}));
        engine::TweenSystem::Of(engine);
        GameEvents::OnGameStart.Add<&Counter::Count>(
            *engine.CreateObject("Starts").AddComponent<Counter>());
    }
    // The objects are destroyed here in the body, while the services still exist. Members die in
    // reverse order, so without this call the components would outlive the preferences and the
    // analytics, which are declared after the engine.
    ~RaycastFollowerTest() override {
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    class Counter : public engine::Component {
    public:
        // The count is static, so a test can read it without holding the listener. It also carries
        // over from case to case and has to be set back to zero before it is compared.
        static inline int count = 0;
        void Count() { ++count; }
    };

    /// The player's collider object with a physics body and the component, and a play button.
    RaycastFollower& MakePlayer(bool splinePlayer, bool startedInData = false) {
        // The button and the player are wired up by hand as scene data would do it, and one tick
        // then runs so that the component has seen a frame with its fields filled before the test
        // touches it.
        engine::SceneObject& button = engine.CreateObject("PlayButton");
        engine::SceneObject& player = engine.CreateObject("Player");
        player.SetTag("Player");
        body = player.AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        auto* follower = player.AddComponent<RaycastFollower>();
        follower->PlayButton = button.AddComponent<engine::Button>();
        follower->target = &player;
        // These two fields are reached by name through the type data. The address comes back
        // untyped, so the cast has to name the exact field type: a wrong one would still compile.
        const engine::TypeInfo& type = follower->Type();
        *static_cast<engine::Ref<engine::RigidBody>*>(type.FindField("_rb")->address(*follower)) =
            body;
        *static_cast<bool*>(type.FindField("isSplinePlayer")->address(*follower)) = splinePlayer;
        // The flag is set before the first tick, as if it had been loaded with the scene; a test
        // passing true needs no click to start the run.
        follower->SetIsStart(startedInData);
        engine.Tick(DT);
        return *follower;
    }

    // The engine is declared first and so is destroyed last, after the services and the log
    // capture.
    engine::Engine engine;
    engine::ScopedLogCapture log;
    engine::PreferenceStore prefs;
    // Each scoped service is declared after the object it points to, so it is withdrawn before
    // that object goes away.
    engine::ScopedService<engine::PreferenceStore> prefsService{&prefs};
    engine::TestAnalytics analytics;
    engine::ScopedService<engine::Analytics> analyticsService{&analytics};
    // This points to the body of the player made last. The scene object owns it, so the pointer is
    // stale after DestroyAllNow until MakePlayer sets it again.
    engine::RigidBody* body = nullptr;
};

// The first case stores no level at all, which reads as 0 and gives Level00000; the second stores
// 12 and gives Level00012.
TEST_F(RaycastFollowerTest, ThePlayButtonNamesTheStoredLevelHidesItselfAndStartsTheGame) {
    struct Case {
        bool stored;
        int level;
        const char* name;
    };
    for (const Case& c : {Case{false, 0, "Level00000"}, Case{true, 12, "Level00012"}}) {
        SCOPED_TRACE(c.name);
        // Analytics, counter and preferences belong to the fixture and keep what the previous case
        // left, so they are emptied before the new player is made.
        analytics.Clear();
        Counter::count = 0;
        prefs.DeleteAll();
        if (c.stored) prefs.SetInt("Level", c.level);
        RaycastFollower& follower = MakePlayer(true);
        // Clearing after MakePlayer leaves only what the click itself logs.
        log.Clear();
        follower.OnPlayButtonClick();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ON PLAY CLICKED"));
        EXPECT_EQ(analytics.Progressions(), (std::vector<engine::TestAnalytics::Progression>{
                                                {engine::ProgressionStatus::Start, c.name}}));
        EXPECT_TRUE(follower.IsStart());
        // The button is looked up by name after it was hidden, so this relies on FindObject
        // finding inactive objects too.
        EXPECT_FALSE(engine.FindObject("PlayButton")->ActiveSelf());
        EXPECT_EQ(Counter::count, 1);
        // The old button has to go, or the next case could find it by the same name. This also
        // destroys the listener's object, so a new listener is added once the events are reset.
        engine.DestroyAllNow();
        GameEvents::Reset();
        GameEvents::OnGameStart.Add<&Counter::Count>(
            *engine.CreateObject("Starts").AddComponent<Counter>());
    }
}

TEST_F(RaycastFollowerTest, TheDesktopAnalyticsWritesTheStartEventAsAJsonLine) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "wobble-jelly-analytics";
    // A folder left by an earlier run could hold a file already, and the test counts lines.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The clock is passed in as a function with a fixed answer, so the written line does not
    // depend on when the test runs.
    engine::DesktopAnalytics desktop(folder, [] { return std::string("2026-01-01T00:00:00Z"); });
    // For the rest of this test the file writer stands in place of the fixture's recording
    // analytics.
    engine::ScopedService<engine::Analytics> service(&desktop);
    MakePlayer(true).OnPlayButtonClick();
    // The file is read while the writer still exists, so the event must have reached the disk by
    // the time the click returns.
    std::ifstream file(folder / engine::DesktopAnalytics::FILE_NAME);
    std::string line, all;
    int lines = 0;
    while (std::getline(file, line)) {
        ++lines;
        all += line;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_NE(all.find("\"status\":\"Start\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"progression\":\"Level00000\""), std::string::npos) << all;
    std::filesystem::remove_all(folder);
}

TEST_F(RaycastFollowerTest, AFreePlayerMovesForwardUntilTheRunEndsAndItsBodyFreezes) {
    struct Case {
        const char* name;
        bool splinePlayer;
        bool success;    ///< the run ends with level success, else game-over
        float distance;  ///< after one second of play
    };
    // A free player covers 6.5 in one second, which is 0.13 for each tick of 0.02. A player on a
    // spline must not be moved by this component, so its distance is 0.
    const Case cases[] = {
        {"free, game over", false, false, 6.5f},
        {"free, level success", false, true, 6.5f},
        {"on a spline", true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastFollower& follower = MakePlayer(c.splinePlayer, true);
        engine::Transform& transform = follower.GetTransform();
        // The start is read after the tick inside MakePlayer, so that only the fifty ticks below
        // are measured.
        const glm::vec3 start = transform.Position();
        for (int i = 0; i < 50; ++i) engine.Tick(DT);
        // The tolerance covers the rounding of fifty small float steps; x and y get none, as
        // nothing should be added to them.
        EXPECT_NEAR(transform.Position().z - start.z, c.distance, 1e-3f);
        EXPECT_EQ(transform.Position().x, start.x);
        EXPECT_EQ(transform.Position().y, start.y);

        if (c.success) {
            GameEvents::InvokeLevelSuccess();
        } else {
            GameEvents::InvokeGameOver();
        }
        EXPECT_FALSE(follower.IsStart());
        EXPECT_EQ(body->Constraints(), engine::RigidBodyConstraints::FreezeAll);
        const glm::vec3 stopped = transform.Position();
        // Ten more ticks would carry a free player another 1.3 if the end of the run had not
        // stopped it.
        for (int i = 0; i < 10; ++i) engine.Tick(DT);
        EXPECT_EQ(transform.Position(), stopped);
        engine.DestroyAllNow();
    }
}

// The run has not been started here, so the velocity is cleared before play as well. One tick is
// enough to bring the 3 set by hand back to exactly zero.
TEST_F(RaycastFollowerTest, TheBodyIsHeldStillEveryFrame) {
    MakePlayer(true);
    body->SetVelocity({3.0f, 0.0f, 0.0f});
    engine.Tick(DT);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

}  // namespace
