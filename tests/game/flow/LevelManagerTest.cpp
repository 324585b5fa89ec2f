// Wobble — tests of level progression: wrap-around, the stored progress, the level-loaded event.
#include "game/flow/LevelManager.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"

namespace tz::vesk::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Tests compare whole messages, so this text must match what GameEvents logs exactly. The index is
// the unwrapped level number, such as 7, and not the template index.
std::string LevelLoadedLine(int index) {
    return "GameEvents: InvokeLevelLoaded called with levelIndex: " + std::to_string(index);
}

/// Runs an action once, in the update phase of the next frame, as a button click would.
class FrameAction : public engine::Component {
public:
    std::function<void()> action;

protected:
    void OnUpdate() override {
        // The action is moved out and cleared before it runs, so later updates find it empty, and
        // the local copy stays alive for the whole call.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

/// A game scene with a level manager over `count` level templates named "Level0".."LevelN".
/// Each template has a Level root with a player follower, so activation logs nothing.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFlowTypes();
        engine::RegisterSplineTypes();
        GameEvents::Reset();
    }
    void TearDown() override { GameEvents::Reset(); }

    // Passing nullopt leaves the key absent, which is a different case from storing 0. The
    // manager's fields are filled in after AddComponent but before the first frame, which is when
    // it starts and reads them.
    void MakeScene(int templateCount, std::optional<int> stored) {
        if (stored) store.SetInt(LevelManager::CURRENT_LEVEL_KEY, *stored);
        for (int i = 0; i < templateCount; ++i) {
            engine::SceneObject& root = engine.CreateTemplateObject("Level" + std::to_string(i));
            // The player is a child of the template root, so copying the root copies the follower
            // along with the Level that refers to it.
            engine::SceneObject& player =
                engine.CreateTemplateObject("Player", &root.GetTransform());
            Level* level = root.AddComponent<Level>();
            level->playerFollower = player.AddComponent<engine::SplineFollower>();
            templates.push_back(&root);
        }
        engine::SceneObject& parent = engine.CreateObject("Levels");
        engine::SceneObject& holder = engine.CreateObject("LevelManager");
        manager = holder.AddComponent<LevelManager>();
        for (engine::SceneObject* t : templates) manager->levelPrefabs.push_back(t);
        manager->levelParent = parent;
    }

    /// Runs one frame and returns what it logged.
    std::vector<std::string> Frame() {
        // Clearing first limits the result to this frame. Messages logged by a direct call between
        // two frames are dropped here, so a test must check those before calling Frame again.
        log.Clear();
        engine.Tick(kFrame);
        std::vector<std::string> lines;
        // Only the text is returned; the severity can still be read from `log` until the next
        // clear.
        for (const auto& e : log.Entries()) lines.push_back(e.message);
        return lines;
    }

    std::string LiveLevelName() const {
        Level* level = manager->CurrentLevel();
        return level ? level->Owner().Name() : "none";
    }

    engine::Engine engine;
    engine::PreferenceStore store;
    // This provides the fixture's store to the manager. A test that needs another store provides
    // its own in an inner scope.
    engine::ScopedService<engine::PreferenceStore> provided{&store};
    engine::ScopedLogCapture log;
    std::vector<engine::SceneObject*> templates;
    LevelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, TheLevelLoadedEventComesInTheFrameAfterTheLoad) {
    // The load and its event are one frame apart: frame 1 logs nothing, frame 2 logs the line for
    // level 0, and frame 3 shows that the event is not repeated.
    MakeScene(3, std::nullopt);
    EXPECT_TRUE(Frame().empty());  // frame 1: the manager starts and loads level 0
    EXPECT_EQ(LiveLevelName(), "Level0(Clone)");
    EXPECT_EQ(Frame(), std::vector<std::string>{LevelLoadedLine(0)});  // frame 2
    EXPECT_TRUE(Frame().empty());
}

TEST_F(LevelManagerTest, LoadsWrapTheTemplateListAndKeepTheStoreAsTheRulesSay) {
    enum class Action { None, Next, Restart, Reset };
    struct Case {
        const char* name;
        std::optional<int> stored;
        Action action;
        int expectedTemplate;
        int expectedEvent;
        std::optional<int> expectedStore;  ///< nullopt: the key stays absent
    };
    // With five templates, the template is the level number modulo 5: 7 gives 2, 12 gives 2, and
    // next from 4 saves 5 and gives 0. The event carries the unwrapped number. Loading alone does
    // not rewrite the store, so -5 and INT_MAX stay there although 0 and the maximum are played; a
    // next click does save the limited value.
    const Case cases[] = {
        {"empty store", std::nullopt, Action::None, 0, 0, std::nullopt},
        {"stored 7 wraps to 2", 7, Action::None, 2, 7, 7},
        {"next from 4 wraps to 0", 4, Action::Next, 0, 5, 5},
        {"next from an empty store", std::nullopt, Action::Next, 1, 1, 1},
        {"restart keeps the store", 3, Action::Restart, 3, 3, 3},
        {"restart at 12 reloads template 2", 12, Action::Restart, 2, 12, 12},
        {"reset goes back to 0", 6, Action::Reset, 0, 0, 0},
        {"a negative store plays level 0", -5, Action::None, 0, 0, -5},
        {"the top of the integer range is brought to the maximum", INT_MAX, Action::None,
         LevelManager::MAX_LEVEL_INDEX % 5, LevelManager::MAX_LEVEL_INDEX, INT_MAX},
        {"next at the maximum stays there", LevelManager::MAX_LEVEL_INDEX, Action::Next,
         LevelManager::MAX_LEVEL_INDEX % 5, LevelManager::MAX_LEVEL_INDEX,
         LevelManager::MAX_LEVEL_INDEX},
        {"next from an out-of-range store saves the maximum", INT_MAX, Action::Next,
         LevelManager::MAX_LEVEL_INDEX % 5, LevelManager::MAX_LEVEL_INDEX,
         LevelManager::MAX_LEVEL_INDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEvents::Reset();
        // Each case gets its own engine and store, so progress saved by one row cannot reach the
        // next.
        engine::Engine local;
        engine::PreferenceStore localStore;
        engine::ScopedService<engine::PreferenceStore> localProvided{&localStore};
        if (c.stored) localStore.SetInt(LevelManager::CURRENT_LEVEL_KEY, *c.stored);
        std::vector<engine::SceneObject*> prefabs;
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& t = local.CreateTemplateObject("Level" + std::to_string(i));
            // The follower sits on the root itself here, which is enough to keep activation from
            // logging an error.
            t.AddComponent<Level>()->playerFollower = t.AddComponent<engine::SplineFollower>();
            prefabs.push_back(&t);
        }
        auto* m = local.CreateObject("LevelManager").AddComponent<LevelManager>();
        for (auto* p : prefabs) m->levelPrefabs.push_back(p);

        log.Clear();
        // The first tick loads the initial level and the second raises its event.
        local.Tick(kFrame);
        local.Tick(kFrame);
        if (c.action != Action::None) {
            // This drops the initial load's event. In the restart row both loads report level 3,
            // so without the clear the count below would be 2 instead of 1.
            log.Clear();
            // The click has to happen inside a tick, in the update phase, for the check on the
            // load frame to mean anything.
            auto* clicker = local.CreateObject("Clicker").AddComponent<FrameAction>();
            clicker->action = [&c, m] {
                switch (c.action) {
                    case Action::None:
                        // Not reached, since the clicker is created only for other actions; it
                        // keeps the switch complete.
                        break;
                    case Action::Next:
                        GameEvents::InvokeNextLevelClicked();
                        break;
                    case Action::Restart:
                        GameEvents::InvokeRestartLevelClicked();
                        break;
                    case Action::Reset:
                        // Reset has no click event in this test, so the manager is called
                        // directly.
                        m->ResetProgress();
                        break;
                }
            };
            local.Tick(kFrame);  // the click, in the clicker's first update
            EXPECT_EQ(log.Count(LevelLoadedLine(c.expectedEvent)), 0u) << "not in the load frame";
            local.Tick(kFrame);
        }
        // For rows without an action this covers both opening ticks; for the others it covers the
        // frames since the click.
        EXPECT_EQ(log.Count(LevelLoadedLine(c.expectedEvent)), 1u);
        ASSERT_NE(m->CurrentLevel(), nullptr);
        EXPECT_EQ(m->CurrentLevel()->Owner().Name(),
                  "Level" + std::to_string(c.expectedTemplate) + "(Clone)");
        // The two indices differ once the list wraps: stored 7 gives a current index of 2 and an
        // actual index of 7.
        EXPECT_EQ(m->CurrentLevelIndex(), c.expectedTemplate);
        EXPECT_EQ(m->ActualLevelIndex(), c.expectedEvent);
        EXPECT_EQ(m->TotalLevels(), 5);
        if (c.expectedStore) {
            // No row expects -1, so this default makes a missing key fail the comparison.
            EXPECT_EQ(localStore.GetInt(LevelManager::CURRENT_LEVEL_KEY, -1), *c.expectedStore);
        } else {
            // Playing level 0 from an empty store must not create the key.
            EXPECT_FALSE(localStore.HasKey(LevelManager::CURRENT_LEVEL_KEY));
        }
        // Exactly one live copy: the replaced one went at the end of its frame.
        EXPECT_EQ(local.FindObjectsOfType<Level>().size(), 1u);
    }
}

TEST_F(LevelManagerTest, AStoredLevelOutOfRangeIsWarnedAbout) {
    const struct {
        int stored;
        const char* warning;
    } cases[] = {
        {-1,
         "LevelManager: Stored CurrentLevel -1 is out of range (expected 0 to 999999999); "
         "playing level 0"},
        {INT_MIN,
         "LevelManager: Stored CurrentLevel -2147483648 is out of range (expected 0 to "
         "999999999); playing level 0"},
        {INT_MAX,
         "LevelManager: Stored CurrentLevel 2147483647 is out of range (expected 0 to "
         "999999999); playing level 999999999"},
    };
    for (const auto& c : cases) {
        GameEvents::Reset();
        engine::Engine local;
        engine::PreferenceStore localStore;
        engine::ScopedService<engine::PreferenceStore> localProvided{&localStore};
        localStore.SetInt(LevelManager::CURRENT_LEVEL_KEY, c.stored);
        // With a single template, any level number wraps to index 0. The level named in the
        // warning is the limited number, not the template index.
        engine::SceneObject& t = local.CreateTemplateObject("Level0");
        t.AddComponent<Level>()->playerFollower = t.AddComponent<engine::SplineFollower>();
        auto* m = local.CreateObject("LevelManager").AddComponent<LevelManager>();
        m->levelPrefabs.push_back(&t);
        log.Clear();
        local.Tick(kFrame);
        // The warning is expected once within the frame that starts the manager and loads the
        // level.
        EXPECT_EQ(log.Count(c.warning), 1u) << c.stored;
        EXPECT_NE(m->CurrentLevel(), nullptr) << "a level is always loaded";
    }
    // In range: no warning.
    MakeScene(2, LevelManager::MAX_LEVEL_INDEX);
    for (const std::string& line : Frame()) EXPECT_EQ(line.find("out of range"), std::string::npos);
}

TEST_F(LevelManagerTest, NextLevelSavesTheProgressBeforeLoading) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("wobble-flow-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    // A file left by an earlier run with the same process id would otherwise be read as stored
    // progress.
    std::filesystem::remove(file);
    {
        // The inner block ends the life of both stores before the directory is removed.
        engine::PreferenceStore onDisk(file);
        engine::ScopedService<engine::PreferenceStore> use{&onDisk};
        // MakeScene writes to the fixture's store, not to this one, so no level is passed and 4 is
        // set on the disk store directly.
        MakeScene(5, std::nullopt);
        onDisk.SetInt(LevelManager::CURRENT_LEVEL_KEY, 4);
        Frame();
        manager->NextLevel();
        // Read back in the same frame: the write did not wait for the store's own schedule.
        engine::PreferenceStore reread(file);
        EXPECT_EQ(reread.GetInt(LevelManager::CURRENT_LEVEL_KEY), 5);
        // Level 5 wraps to 5 % 5 = 0, and the new copy is already in place when NextLevel returns.
        EXPECT_EQ(LiveLevelName(), "Level0(Clone)");
    }
    std::filesystem::remove_all(dir);
}

TEST_F(LevelManagerTest, TheReplacedLevelLivesUntilTheEndOfItsFrame) {
    MakeScene(3, 0);
    Frame();
    // A Ref turns false once its object is gone, so it can be tested after the frame in which a
    // raw pointer would dangle.
    engine::Ref<Level> first = manager->CurrentLevel();
    manager->NextLevel();
    EXPECT_TRUE(first) << "still running in the frame of the replacement";
    EXPECT_TRUE(first->IsDestroying());
    // Destruction is deferred: the old level is only marked by NextLevel and goes away when this
    // frame runs.
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(LiveLevelName(), "Level1(Clone)");
}

TEST_F(LevelManagerTest, CopiesArePlacedUnderTheLevelParent) {
    MakeScene(2, 0);
    Frame();
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    // "Levels" is the object that MakeScene sets as `levelParent`. The path and the active state
    // show that the copy is part of the live scene, unlike its template.
    EXPECT_EQ(manager->CurrentLevel()->Owner().Path(), "Levels/Level0(Clone)");
    EXPECT_TRUE(manager->CurrentLevel()->Owner().ActiveInHierarchy());
}

TEST_F(LevelManagerTest, AnEmptyEntryLogsAnErrorAndLoadsNothing) {
    MakeScene(3, 1);
    // The slot is emptied but the list still counts three entries, so stored level 1 selects
    // exactly this one; nulls are not skipped.
    manager->levelPrefabs[1] = nullptr;
    EXPECT_EQ(Frame(), std::vector<std::string>{"LevelManager: Level prefab at index 1 is null!"});
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    // A failed load raises no level-loaded event in the following frame.
    EXPECT_TRUE(Frame().empty());

    // The manager is subscribed all the same: the next click loads template 2.
    GameEvents::InvokeNextLevelClicked();
    // The handler runs inside the invoke call, so no frame is needed: the level goes from 1 to 2,
    // and 2 % 3 selects the last template.
    EXPECT_EQ(LiveLevelName(), "Level2(Clone)");
}

TEST_F(LevelManagerTest, AnEmptyListWarnsAndLeavesTheManagerIdle) {
    MakeScene(0, 3);
    EXPECT_EQ(Frame(), std::vector<std::string>{"LevelManager: No level prefabs assigned!"});
    // The stored number is still reported although there is nothing to play, and it is not
    // wrapped.
    EXPECT_EQ(manager->ActualLevelIndex(), 3);
    // Unlike the null entry case, an empty list leaves the manager without handlers, so later
    // clicks do not reach it.
    EXPECT_EQ(GameEvents::OnNextLevelClicked.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnRestartLevelClicked.HandlerCount(), 0u);
}

TEST_F(LevelManagerTest, ALevelWithoutPlayerFollowerLogsTheLevelError) {
    MakeScene(1, 0);
    // The template is changed before the first frame, so the copy made in that frame has no
    // follower either.
    templates[0]->GetComponent<Level>()->playerFollower = nullptr;
    const auto lines = Frame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Level::kMissingFollowerError);
    // Frame clears the log only at its start, so entry 0 is still the message in lines[0].
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    // The comparison above uses the constant itself; this literal also pins the prefix of its
    // text.
    EXPECT_TRUE(lines[0].starts_with("[Level] "));
}

TEST_F(LevelManagerTest, TheCopysFollowerPointsIntoTheCopy) {
    MakeScene(1, 0);
    Frame();
    Level* level = manager->CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->playerFollower);
    // The follower's owner must be the copy's own Player child. A reference still leading to the
    // template would have the same name but another address.
    EXPECT_EQ(&level->playerFollower->Owner(), level->Owner().FindChild("Player"));
}

TEST_F(LevelManagerTest, DestroyingTheManagerRemovesItsHandlers) {
    MakeScene(2, 0);
    Frame();
    EXPECT_EQ(GameEvents::OnNextLevelClicked.HandlerCount(), 1u);
    // Destroy takes effect with the next frame, so the handler counts are read after it has run.
    engine.Destroy(manager->Owner());
    Frame();
    EXPECT_EQ(GameEvents::OnNextLevelClicked.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnRestartLevelClicked.HandlerCount(), 0u);
}

TEST_F(LevelManagerTest, LoadSpecificLevelOnlyWarns) {
    MakeScene(2, 0);
    // Two frames use up the load of level 0 and its event, so the empty frame at the end can only
    // mean that LoadSpecificLevel scheduled nothing.
    Frame();
    Frame();
    manager->LoadSpecificLevel(3);
    // The log is checked before the next Frame call, which would clear the warning.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LevelManager: Level 3 not found!"));
    EXPECT_EQ(LiveLevelName(), "Level0(Clone)");
    EXPECT_TRUE(Frame().empty());
}

TEST_F(LevelManagerTest, OnLevelCompleteAdvances) {
    MakeScene(3, 1);
    Frame();
    // Completing a level acts like a next click: 1 becomes 2 in the store, and template 2 is live
    // as soon as the call returns.
    manager->OnLevelComplete();
    EXPECT_EQ(store.GetInt(LevelManager::CURRENT_LEVEL_KEY), 2);
    EXPECT_EQ(LiveLevelName(), "Level2(Clone)");
}

}  // namespace
}  // namespace tz::vesk::game
