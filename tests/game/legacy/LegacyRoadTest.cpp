// The road builder: which level the stored numbers choose, how segments are laid end to end,
// what a segment prepares, its camera, and the jelly's ray denting the laid road.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/deform/DeformSystem.h"
#include "engine/deform/DeformTypes.h"
#include "engine/deform/InteractiveSurface.h"
#include "engine/deform/MeshColliderRefresher.h"
#include "engine/deform/RaycastReporter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/legacy/GameHelper.h"
#include "game/legacy/LegacyTypes.h"
#include "game/legacy/Level.h"
#include "game/legacy/LevelManagerOLD.h"
#include "game/legacy/Road.h"

namespace {

constexpr float kFrame = 0.02f;

// The reference goes straight into the component, so a test can read or assign a private field by
// name. T must be the exact field type, because the stored address is untyped.
template <class T, class C>
T& FieldOf(C& component, const char* name) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    return *static_cast<T*>(field->address(component));
}

// The index is (stored - 2) modulo the count, brought into 0 to count - 1: 4 of 3 gives 2, and -7
// gives -9, which wraps to 0. A count of zero or less gives -1. INT_MIN - 2 does not fit in 32
// bits, and the expected 2 is the true remainder; a subtraction that wrapped round would give 0.
TEST(LegacyLevelIndexTest, WrapsEveryStoredLevelIntoTheList) {
    const struct {
        std::int32_t stored;
        int count;
        int index;
    } cases[] = {
        {5, 3, 0},  {2, 3, 0},       {4, 3, 2},       {1, 3, 2},  // 1 − 2 = −1: the last level
        {-7, 3, 0}, {INT_MAX, 3, 2}, {INT_MIN, 3, 2}, {INT_MIN + 1, 3, 0},
        {7, 1, 0},  {3, 0, -1},      {3, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + std::to_string(c.count));
        EXPECT_EQ(LevelManagerOLD::LevelIndex(c.stored, c.count), c.index);
    }
}

/// A scene with a LevelManagerOLD over `count` level templates "Road0".."RoadN" and a tutorial
/// "Tutorial", each of three segments whose spawn points lie 10 ahead of their origins.
class LegacyRoadTest : public ::testing::Test {
protected:
    // All types are registered before a template is built, because FieldOf depends on their field
    // data.
    LegacyRoadTest() {
        engine::RegisterPhysicsTypes();
        engine::RegisterDeformTypes();
        engine::RegisterRenderTypes();
        tz::vesk::game::RegisterLegacyTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        // The deform system is fetched once here so that a test can read its statistics later.
        deform = &engine::DeformSystem::Of(engine);
    }

    /// `roadless`: the index of a segment left without its Road.
    Level* MakeLevelTemplate(const std::string& name, int roadless = -1) {
        // This builds a template and not a live object: a root with Level and three child
        // segments, each holding a Road, a spawn point and one surface. The manager makes the copy
        // that the tests look at.
        constexpr int segments = 3;
        engine::SceneObject& root = engine.CreateTemplateObject(name);
        auto* level = root.AddComponent<Level>();
        for (int i = 0; i < segments; ++i) {
            engine::SceneObject& segment =
                engine.CreateTemplateObject("Segment" + std::to_string(i), &root.GetTransform());
            // Segments start inactive, so a test can tell from the active flag which ones the
            // layout reached.
            segment.SetActive(false);
            // The skipped segment stays a bare object, without a Road, a spawn point or a surface.
            if (i == roadless) continue;
            auto* road = segment.AddComponent<Road>();
            engine::SceneObject& spawn =
                engine.CreateTemplateObject("Next", &segment.GetTransform());
            spawn.GetTransform().SetLocalPosition({0, 0, 10});
            // The Road's spawn point tells the layout where the next segment begins.
            FieldOf<engine::Ref<engine::Transform>>(*road, "_nextSpawnPoint") =
                &spawn.GetTransform();
            engine::SceneObject& surface =
                engine.CreateTemplateObject("Surface", &segment.GetTransform());
            // The surface is centred 5 ahead and is 10 long, so it fills the stretch from the
            // segment's origin to its spawn point.
            surface.GetTransform().SetLocalPosition({0, 0, 5});
            auto* grid = surface.AddComponent<engine::InteractiveSurface>();
            grid->SetGrid({4.0f, 10.0f}, 8, 20);
            // Only surfaces in this list are prepared by the Road, so being a child of the segment
            // is not enough.
            FieldOf<std::vector<engine::Ref<engine::SceneObject>>>(*road, "_roadPrefabs")
                .push_back(&surface);
        }
        return level;
    }

    // An empty optional leaves its key out of the store, which differs from storing 0. Nothing
    // ticks in here, so a test can still change the helper's data before the manager acts. The
    // roadless segment applies to the tutorial template only.
    void MakeScene(int count, std::optional<int> level, std::optional<int> tutorial,
                   int roadless = -1) {
        if (level) store.SetInt("Level", *level);
        if (tutorial) store.SetInt("Tutorial", *tutorial);
        engine::SceneObject& helperRoot = engine.CreateTemplateObject("GameHelper");
        helper = helperRoot.AddComponent<GameHelper>();
        for (int i = 0; i < count; ++i)
            helper->Levels.push_back(MakeLevelTemplate("Road" + std::to_string(i)));
        helper->TutorialLevel = MakeLevelTemplate("Tutorial", roadless);
        jelly = &engine.CreateObject("Jelly");
        // The jelly waits far behind the first segment at -20, so its ray touches no road until a
        // test moves it.
        jelly->GetTransform().SetPosition({0, 1, -100});
        ray = jelly->AddComponent<engine::RaycastReporter>();
        // From a height of 1 a ray of length 3 reaches past the road at height 0.
        ray->SetLength(3.0f);
        manager = engine.CreateObject("LevelManagerOLD").AddComponent<LevelManagerOLD>();
        // Both references are filled before the first tick, when the manager builds the level.
        FieldOf<engine::Ref<GameHelper>>(*manager, "_gameHelper") = helper;
        FieldOf<engine::Ref<engine::RaycastReporter>>(*manager, "_rayEvent") = ray;
    }

    /// The names of the live level roots (copies of a template).
    std::vector<std::string> LiveLevels() const {
        std::vector<std::string> names;
        // Templates are not part of this search, which is why the tests expect only names ending
        // in (Clone).
        for (Level* level : engine.FindObjectsOfType<Level>())
            names.push_back(level->Owner().Name());
        return names;
    }
    Level* LiveLevel() const { return engine.FindFirstObjectOfType<Level>(); }

    // Keeping only warnings lets the tests compare the whole list without being upset by ordinary
    // log lines.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.level == engine::LogLevel::Warning) lines.push_back(e.message);
        return lines;
    }

    engine::Engine engine;
    engine::PreferenceStore store;
    // Declared after the store and so destroyed before it, which means the service never points to
    // a dead store.
    engine::ScopedService<engine::PreferenceStore> provided{&store};
    engine::ScopedLogCapture log;
    engine::DeformSystem* deform = nullptr;
    GameHelper* helper = nullptr;
    engine::SceneObject* jelly = nullptr;
    engine::RaycastReporter* ray = nullptr;
    LevelManagerOLD* manager = nullptr;
};

TEST_F(LegacyRoadTest, WithoutStoredDataTheTutorialIsBuiltAndTheLevelKeyBecomesOne) {
    MakeScene(3, std::nullopt, std::nullopt);
    // A missing key reads as 0. The check also shows that setting up the scene writes nothing: the
    // 1 is stored during the tick.
    EXPECT_EQ(store.GetInt("Level"), 0);
    engine.Tick(kFrame);
    EXPECT_EQ(store.GetInt("Level"), 1);
    // Comparing the whole list proves that the tutorial is the only level built.
    EXPECT_EQ(LiveLevels(), std::vector<std::string>{"Tutorial(Clone)"});
    ASSERT_NE(manager->TutorialLevelInstance(), nullptr);
    EXPECT_EQ(manager->TutorialLevelInstance(), LiveLevel());
    EXPECT_EQ(LiveLevel()->RayEvent(), ray);
    EXPECT_TRUE(Warnings().empty());
}

// The first segment goes to -20 and each later one to the spawn point of the one before it, 10
// further on, which gives -20, -10 and 0.
TEST_F(LegacyRoadTest, SegmentsAreLaidEndToEndFromMinusTwenty) {
    MakeScene(3, std::nullopt, std::nullopt);
    engine.Tick(kFrame);
    Level* level = LiveLevel();
    ASSERT_NE(level, nullptr);
    // The root stays at the origin and only the segments move, so their world positions are the
    // laid ones.
    EXPECT_EQ(level->Owner().GetTransform().Position(), glm::vec3(0.0f));
    const float expected[] = {-20.0f, -10.0f, 0.0f};
    ASSERT_EQ(level->GetTransform().ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::SceneObject& segment = level->GetTransform().Child(i)->Owner();
        SCOPED_TRACE(segment.Name());
        EXPECT_EQ(segment.GetTransform().Position(), glm::vec3(0, 0, expected[i]));
        EXPECT_TRUE(segment.ActiveSelf());
        auto* road = segment.GetComponent<Road>();
        // Each Road is handed the same reporter that the manager was given.
        EXPECT_EQ(road->OnRaycast(), ray);
        engine::SceneObject* surface = segment.FindChild("Surface");
        auto* interactive = surface->GetComponent<engine::InteractiveSurface>();
        // The template set neither of the next two things: multithreading is switched on and the
        // collider refresher is added while the segment is prepared.
        EXPECT_TRUE(interactive->Multithreaded());
        EXPECT_NE(surface->GetComponent<engine::MeshColliderRefresher>(), nullptr);
    }
}

// With the tutorial preference at 1 the stored number goes through LevelIndex: 5 gives 3 modulo 3
// = 0 and so Road0, 3 gives Road1, and -1 gives -3, which wraps to Road0.
TEST_F(LegacyRoadTest, TheTutorialPreferencePicksARegularLevelForEveryStoredNumber) {
    const struct {
        std::optional<int> level;
        const char* built;
    } cases[] = {
        {5, "Road0(Clone)"},       {3, "Road1(Clone)"},
        {1, "Road2(Clone)"},       {std::nullopt, "Road2(Clone)"},
        {-1, "Road0(Clone)"},      {INT_MAX, "Road2(Clone)"},
        {INT_MIN, "Road2(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built);
        // The previous case's level and manager are removed first, or the list of live levels
        // would hold both.
        engine.DestroyAllNow();
        MakeScene(3, c.level, 1);
        engine.Tick(kFrame);
        EXPECT_EQ(LiveLevels(), std::vector<std::string>{c.built});
        // The tutorial instance stays null when a regular level is built.
        EXPECT_EQ(manager->TutorialLevelInstance(), nullptr);
        EXPECT_TRUE(Warnings().empty());
    }
}

// Two ways to end up without a level: an empty list, and a list whose chosen entry is null. Each
// gives one warning of its own and builds nothing.
TEST_F(LegacyRoadTest, NoLevelsOrAnEmptyEntryLoadNothingAndSaySo) {
    MakeScene(0, 4, 1);
    engine.Tick(kFrame);
    EXPECT_TRUE(LiveLevels().empty());
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "LevelManagerOLD: GameHelper has no Levels; no level is built"});

    engine.DestroyAllNow();
    // The first warning is dropped so that the second list can be compared whole.
    log.Clear();
    // Level 2 of 2 gives index 0, the entry that the next line empties.
    MakeScene(2, 2, 1);
    helper->Levels[0] = nullptr;
    engine.Tick(kFrame);
    EXPECT_TRUE(LiveLevels().empty());
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"LevelManagerOLD: Levels[0] is empty; no level is built"});
}

// Segment 1 has no Road and so no spawn point to continue from. Segment 0 is laid at -20 as usual,
// while segment 2 stays inactive at the origin although it has a Road of its own.
TEST_F(LegacyRoadTest, AChildWithoutARoadStopsTheLayout) {
    MakeScene(1, std::nullopt, std::nullopt, 1);
    engine.Tick(kFrame);
    engine::Transform& level = LiveLevel()->GetTransform();
    EXPECT_EQ(level.Child(0)->Position(), glm::vec3(0, 0, -20));
    EXPECT_TRUE(level.Child(0)->Owner().ActiveSelf());
    EXPECT_FALSE(level.Child(1)->Owner().ActiveSelf());
    EXPECT_FALSE(level.Child(2)->Owner().ActiveSelf());
    EXPECT_EQ(level.Child(2)->Position(), glm::vec3(0)) << "never moved";
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{
                  "Level: Tutorial(Clone)/Segment1 has no Road; the layout stops there"});
}

// The segment stands outside the laid level, so the test gives it the ray and prepares it by hand.
// With an empty surface list no surface may appear under it.
TEST_F(LegacyRoadTest, ASegmentWithoutSurfacesPreparesNothingAndListensToNoRay) {
    MakeScene(1, std::nullopt, std::nullopt);
    engine::SceneObject& segment = engine.CreateObject("Bare");
    auto* road = segment.AddComponent<Road>();
    road->SetOnRaycast(ray);
    // This is Road's own method without arguments, the one that prepares the segment, and not the
    // engine's template that adds a component.
    road->AddComponent();
    jelly->GetTransform().SetPosition({0, 1, -15});
    engine.Tick(kFrame);
    EXPECT_EQ(segment.GetComponentInChildren<engine::InteractiveSurface>(), nullptr);
}

TEST_F(LegacyRoadTest, TheJellysRayDentsTheSurfacesOfTheLaidRoad) {
    MakeScene(1, std::nullopt, std::nullopt);
    engine.Tick(kFrame);
    Level* level = LiveLevel();
    // Fetches the surface of the i-th laid segment from the live copy; the template's surface is a
    // different object.
    auto surfaceOf = [&](std::size_t i) {
        return level->GetTransform()
            .Child(i)
            ->Owner()
            .FindChild("Surface")
            ->GetComponent<engine::InteractiveSurface>();
    };
    // The position is set again before each tick, so the ray stays over the same spot whatever
    // else moves the jelly.
    for (int i = 0; i < 10; ++i) {
        jelly->GetTransform().SetPosition({0, 1, -15});  // over the first segment's surface
        engine.Tick(kFrame);
    }
    EXPECT_GT(surfaceOf(0)->Deepest(), 0.0f);
    // Repeated dents in one place may deepen the surface only as far as its shape allows.
    EXPECT_LE(surfaceOf(0)->Deepest(), surfaceOf(0)->Shape().maxDepth);
    // The second surface is centred at z = -5, well away from the ray at -15, and must stay flat.
    EXPECT_EQ(surfaceOf(1)->Deepest(), 0.0f);
    EXPECT_TRUE(deform->Stats().workerStarted) << "road surfaces dent on the worker";
}

// The segment was prepared once when it was laid and is prepared again here. Listening twice to
// the ray would give ten dents for the five ticks instead of five.
TEST_F(LegacyRoadTest, PreparingASegmentTwiceStillDentsOncePerReport) {
    MakeScene(1, std::nullopt, std::nullopt);
    engine.Tick(kFrame);
    engine::SceneObject& segment = LiveLevel()->GetTransform().Child(0)->Owner();
    segment.GetComponent<Road>()->AddComponent();
    auto* surface = segment.FindChild("Surface")->GetComponent<engine::InteractiveSurface>();
    // During the first tick the jelly was still at -100, so the surface has no dents before this
    // move.
    jelly->GetTransform().SetPosition({0, 1, -15});
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_EQ(surface->Dents(), 5);
}

// This segment stands alone with a trigger box 10 long around the origin, which reaches from -5 to
// 5 along z. Objects enter and leave by being placed at 0 or at 50.
TEST_F(LegacyRoadTest, TheSegmentCameraIsOnWhileThePlayerIsInside) {
    MakeScene(1, std::nullopt, std::nullopt);
    engine::SceneObject& segment = engine.CreateObject("Segment");
    segment.AddComponent<engine::BoxCollider>()->SetSize({4, 4, 10});
    segment.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* road = segment.AddComponent<Road>();
    engine::SceneObject& cam = engine.CreateObject("SegmentCamera");
    FieldOf<engine::Ref<engine::Camera>>(*road, "_cam") = cam.AddComponent<engine::Camera>();
    // The camera object starts switched off, so seeing it on later can only come from the Road.
    cam.SetActive(false);
    engine::SceneObject& player = engine.CreateObject("Player");
    engine::SceneObject& stranger = engine.CreateObject("Stranger");
    // Both objects get the same collider and a kinematic body, which stays where the test puts it.
    // The tag set below is what tells them apart.
    for (engine::SceneObject* o : {&player, &stranger}) {
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::RigidBody>()->SetKinematic(true);
        o->GetTransform().SetPosition({0, 0, 50});
    }
    player.SetTag("Player");
    // One tick with both objects outside comes first, so that the moves below are real entries
    // into the trigger.
    engine.Tick(kFrame);

    stranger.GetTransform().SetPosition({0, 0, 0});
    engine.Tick(kFrame);
    EXPECT_FALSE(cam.ActiveSelf()) << "only the player switches the camera";
    player.GetTransform().SetPosition({0, 0, 0});
    engine.Tick(kFrame);
    EXPECT_TRUE(cam.ActiveSelf());
    // The stranger is still inside when the player leaves, and the camera must go off all the
    // same.
    player.GetTransform().SetPosition({0, 0, 50});
    engine.Tick(kFrame);
    EXPECT_FALSE(cam.ActiveSelf());
}

}  // namespace
