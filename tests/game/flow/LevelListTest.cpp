// Wobble — the level manager playing the level list file, as the game scene has it.
#include "game/flow/LevelList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/data/ContentLibrary.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/spline/SplineTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelEntry.h"
#include "game/flow/LevelManager.h"

namespace tz::vesk::game {
namespace {

/// A level template whose root is named `name`, with a player follower so activation is quiet.
std::string LevelDocument(const std::string& name) {
    // The follower reference "p" resolves to the child declared with that id, so `playerFollower`
    // points at the SplineFollower inside the same template.
    return R"({"objects": [{"name": ")" + name +
           R"(", "components": [{"type": "Level", "fields": {"playerFollower": {"ref": "p"}}}],
  "children": [{"id": "p", "name": "Player", "components": [{"type": "SplineFollower"}]}]}]})";
}

/// A level list of templates/a.json, b.json and c.json, named Alpha, Beta and Gamma; `entries`
/// replaces its children when given.
std::string ListDocument(std::optional<std::string> entries = std::nullopt) {
    auto entry = [](const char* name, const char* file) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "LevelEntry", "fields": {"_level": {"file": ")" +
               file + R"("}}}]})";
    };
    // An empty string counts as given: ListDocument("") builds a list with no children, while
    // leaving the argument out builds the three default entries.
    const std::string children = entries.value_or(entry("Alpha", "templates/a.json") + ", " +
                                                  entry("Beta", "templates/b.json") + ", " +
                                                  entry("Gamma", "templates/c.json"));
    return R"({"objects": [{"name": "Levels", "components": [{"type": "LevelList"}],
  "children": [)" +
           children + "]}]}";
}

// Documents are held as text in `content`, so a test may replace one with SetDocumentText as long
// as it does so before StartScene builds the scene.
class LevelListTest : public ::testing::Test {
protected:
    LevelListTest() {
        // The documents name their components by string, so the types have to be registered before
        // any document is built.
        RegisterFlowTypes();
        engine::RegisterSplineTypes();
        // GameEvents holds static handlers that outlive a test, so they are cleared on both sides
        // of each one.
        GameEvents::Reset();
        content.SetDocumentText("templates/a.json", LevelDocument("LevelA"));
        content.SetDocumentText("templates/b.json", LevelDocument("LevelB"));
        content.SetDocumentText("templates/c.json", LevelDocument("LevelC"));
        content.SetDocumentText("levels.json", ListDocument());
    }
    ~LevelListTest() override { GameEvents::Reset(); }

    /// Builds a game scene whose level manager has `fields`, and runs its first frame.
    LevelManager& StartScene(const std::string& fields) {
        // `fields` is pasted between the braces as raw JSON members, so callers pass `"key":
        // value` pairs without braces of their own.
        content.SetDocumentText("scene.json",
                                R"({"objects": [{"name": "LevelManager", "components": [
          {"type": "LevelManager", "fields": {)" +
                                    fields + "}}]}]}");
        engine::LoadError error;
        EXPECT_TRUE(content.BuildDocument(engine, "scene.json", nullptr, error))
            << error.ToString();
        auto* manager = engine.FindFirstObjectOfType<LevelManager>();
        EXPECT_NE(manager, nullptr);
        // One frame is enough for the manager to start and load its level. Anything it reads at
        // start, such as the stored level, must therefore be set before StartScene is called.
        engine.Tick(1.0f / 60.0f);
        return *manager;
    }

    std::string LiveLevel(const LevelManager& manager) const {
        const Level* level = manager.CurrentLevel();
        return level ? level->Owner().Name() : "none";
    }

    engine::Engine engine;
    // The root is a path not expected to exist, so the documents come from the texts set above and
    // not from disk.
    engine::ContentLibrary content{"/nonexistent-wobble-content"};
    engine::PreferenceStore store;
    // It holds a pointer to `store`, so it is declared after it and is destroyed first.
    engine::ScopedService<engine::PreferenceStore> provided{&store};
    engine::ScopedLogCapture log;
};

TEST_F(LevelListTest, TheListGivesEachLevelItsTemplateAndNameInOrder) {
    engine::LoadError error;
    // The list is inspected as a template here, with no scene, manager or frame involved.
    const engine::SceneObject* root = content.LoadTemplate(engine, "levels.json", error);
    ASSERT_NE(root, nullptr) << error.ToString();
    const auto* list = root->GetComponent<LevelList>();
    ASSERT_NE(list, nullptr);
    const std::vector<const LevelEntry*> entries = list->Entries();
    ASSERT_EQ(entries.size(), 3u);
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    const char* roots[] = {"LevelA", "LevelB", "LevelC"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i]->LevelName(), names[i]);
        ASSERT_NE(list->TemplateAt(static_cast<int>(i)), nullptr);
        EXPECT_EQ(list->TemplateAt(static_cast<int>(i))->Name(), roots[i]);
        // The path is traced back from the loaded template: i = 1 gives 'b', so
        // "templates/b.json".
        EXPECT_EQ(content.TemplatePath(engine, *list->TemplateAt(static_cast<int>(i))),
                  std::string("templates/") + static_cast<char>('a' + i) + ".json");
    }
    // Valid indices are 0 to 2; one past the end and a negative index both give null instead of
    // wrapping.
    EXPECT_EQ(list->TemplateAt(3), nullptr);
    EXPECT_EQ(list->TemplateAt(-1), nullptr);
}

TEST_F(LevelListTest, TheManagerPlaysTheListWrappingAroundIt) {
    // With three entries, stored level 4 plays index 4 % 3 = 1, which is LevelB.
    store.SetInt(LevelManager::CURRENT_LEVEL_KEY, 4);
    LevelManager& manager = StartScene(R"("_levelList": {"file": "levels.json"})");
    EXPECT_EQ(manager.TotalLevels(), 3);
    EXPECT_EQ(LiveLevel(manager), "LevelB(Clone)");
    EXPECT_EQ(manager.CurrentLevelIndex(), 1);
    // The stored number goes from 4 to 5 and is saved unwrapped, while the template is chosen by 5
    // % 3 = 2, which is LevelC.
    manager.NextLevel();
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(LiveLevel(manager), "LevelC(Clone)");
    EXPECT_EQ(store.GetInt(LevelManager::CURRENT_LEVEL_KEY), 5);
}

TEST_F(LevelListTest, AManagerWithItsOwnTemplatesPlaysThoseAsOldScenesDo) {
    // The manager's own array has one entry and the list three, so a total of 1 shows that the
    // array wins when both are set.
    LevelManager& manager = StartScene(
        R"("levelPrefabs": [{"file": "templates/c.json"}], "_levelList": {"file": "levels.json"})");
    EXPECT_EQ(manager.TotalLevels(), 1);
    EXPECT_EQ(LiveLevel(manager), "LevelC(Clone)");
}

TEST_F(LevelListTest, AnEmptyListLeavesTheManagerIdleWithItsWarning) {
    // This replaces the three-entry list from the constructor before the scene refers to it.
    content.SetDocumentText("levels.json", ListDocument(""));
    LevelManager& manager = StartScene(R"("_levelList": {"file": "levels.json"})");
    EXPECT_EQ(manager.TotalLevels(), 0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "LevelManager: No level prefabs assigned!"));
    // Idle also means unsubscribed: with nothing to play, the manager adds no handler for the
    // next-level click.
    EXPECT_EQ(GameEvents::OnNextLevelClicked.HandlerCount(), 0u);
}

}  // namespace
}  // namespace tz::vesk::game
