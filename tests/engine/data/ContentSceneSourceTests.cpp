/*
 * Checks the path from a build file to running scenes: scene paths are read in order, looked up by
 * index or by path, validated, and loaded into an Engine by index. The fixture joins a library
 * over the "game" fixtures, a source reading from it and an engine that loads through the source,
 * so the build file must be loaded before a scene is. Broken content goes in through
 * SetDocumentText or a temporary build.json, and the tests compare the LoadError that comes back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/ContentSceneSource.h"
#include "tests/engine/data/DataTestTypes.h"

namespace engine::testing {
namespace {

// Member order matters: source is built on library, and the engine is handed a pointer to source.
// Members are destroyed in reverse, so the engine goes first, while both are still alive.
struct SceneSourceFixture : ::testing::Test {
    SceneSourceFixture() : library(FixturePath("game")), source(library) {
        RegisterDataTestTypes();
        LoadError error;
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. After a failure here the test body still runs.
        EXPECT_TRUE(source.LoadBuildFile(error)) << error.ToString();
        engine.SetSceneSource(&source);
    }

    ContentLibrary library;
    ContentSceneSource source;
    Engine engine;
};

TEST_F(SceneSourceFixture, TheBuildFileListsTheScenesInBuildOrder) {
    EXPECT_EQ(source.SceneCount(), 2);
    EXPECT_EQ(source.ScenePath(0), "scenes/startup.json");
    EXPECT_EQ(source.ScenePath(1), "scenes/game.json");
    // An index past the end gives an empty path, not a fault.
    EXPECT_EQ(source.ScenePath(2), "");
    // The lookup ignores the "./" step, so two spellings of one path find the same scene.
    EXPECT_EQ(source.FindScene("scenes/./game.json"), 1);
    EXPECT_EQ(source.FindScene("scenes/other.json"), -1);
    LoadError error;
    EXPECT_TRUE(source.ValidateAll(error)) << error.ToString();
}

TEST_F(SceneSourceFixture, TheGameSceneHoldsItsLevelsAsTemplatesThatCopyCleanly) {
    LoadError error;
    ASSERT_TRUE(engine.LoadSceneNow(1, error)) << error.ToString();
    SceneObject* manager = engine.FindObject("LevelManager");
    ASSERT_NE(manager, nullptr);
    auto* link = manager->GetComponent<Linker>();
    EXPECT_EQ(link->object.Get(), engine.FindObject("Levels"));
    ASSERT_EQ(link->levels.size(), 2u);
    ASSERT_TRUE(link->levels[0] && link->levels[1]);
    EXPECT_TRUE(link->levels[1]->IsTemplate());

    // What the level manager does: copy a level under the level parent.
    SceneObject& level = engine.Instantiate(*link->levels[1], &link->object->GetTransform());
    SceneObject* player = level.FindChild("Player");
    SceneObject* gem = level.FindChild("Gem2");
    ASSERT_TRUE(player && gem);
    // References inside a level must point into the copy: the copied player links to the Track and
    // Gem2 of this level, not to those of the template.
    auto* playerLink = player->GetComponent<Linker>();
    EXPECT_EQ(playerLink->object.Get(), level.FindChild("Track"));
    EXPECT_EQ(playerLink->pickup.Get(), gem->GetComponent<Pickup>());
    // 3 differs from Pickup's default of 1, as 0.5 below differs from BigPickup's default radius
    // of 1, so a value lost in loading or copying would show.
    EXPECT_EQ(gem->GetComponent<Pickup>()->value, 3);
    EXPECT_FLOAT_EQ(gem->FindChild("Body")->GetComponent<BigPickup>()->radius, 0.5f);
    EXPECT_EQ(gem->GetTransform().LocalPosition(), glm::vec3(1, 0, 40));
    EXPECT_FLOAT_EQ(playerLink->speed, 7.0f);
    EXPECT_EQ(engine.FindObject("Levels/Level(Clone)/Gem2"), gem);

    // Loading the start-up scene replaces the game scene.
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error.ToString();
    EXPECT_EQ(engine.FindObject("LevelManager"), nullptr);
    EXPECT_NE(engine.FindObject("Startup"), nullptr);
}

TEST_F(SceneSourceFixture, ABrokenLevelTemplateIsFoundBeforeAnythingRuns) {
    library.SetDocumentText("templates/levels/level2.json", R"({"objects": [
        {"name": "Level", "children": [
            {"template": "templates/track/gem.json",
             "overrides": [{"path": "Body", "type": "BigPickup", "fields": {"radius": "big"}}]}]}
    ]})");
    LoadError error;
    EXPECT_FALSE(source.ValidateAll(error));
    // The fault is reported against the template that holds it, though validation started from the
    // scenes. The pointer reads: first object, its first child (the placed gem), that child's
    // first override, its radius.
    EXPECT_EQ(error.ToString(),
              "templates/levels/level2.json: /objects/0/children/0/overrides/0/fields/radius: "
              "expected a number for field \"radius\" of BigPickup, found a string");
}

TEST(ContentSceneSource, ABadBuildFileIsReported) {
    const auto folder = std::filesystem::temp_directory_path() / "wobble-build-file-test";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* text;
        const char* expected;
        int minimumScenes = 1;
    };
    // A null text means that no file is written. The expected texts are beginnings of the message.
    // Column 36 is where 1e400 starts.
    const Case cases[] = {
        {nullptr, "build.json: cannot read"},
        {R"({"scenes": []})", "build.json: /scenes: expected a non-empty array"},
        {R"({"scenes": ["scenes/a.json", 3]})", "build.json: /scenes/1: expected the content path"},
        {R"({"scenes": ["/etc/passwd"]})", "build.json: /scenes/0: expected the content path"},
        {R"(["scenes/a.json"])", "build.json: expected an object with a \"scenes\" array"},
        {R"({"scenes": ["scenes/a.json"], "scene": ["scenes/b.json"]})",
         "build.json: /scene: unknown key \"scene\" in the build file (expected \"scenes\")"},
        {R"({"scenes": ["scenes/a.json"]})",
         "build.json: /scenes: expected at least 2 scene paths (index 0 the start-up scene, "
         "index 1 the game scene), found 1",
         2},
        {R"({"scenes": ["scenes/a.json"], "n": 1e400})",
         "build.json: number out of range at line 1, column 36: expected a number within the "
         "range of a double"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder / "build.json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the library reads it.
        if (c.text) std::ofstream(folder / "build.json") << c.text;
        ContentLibrary library(folder);
        ContentSceneSource source(library);
        LoadError error;
        EXPECT_FALSE(source.LoadBuildFile(error, "build.json", c.minimumScenes));
        EXPECT_EQ(error.ToString().rfind(c.expected, 0), 0u) << error.ToString();
        // A failed load leaves no scenes behind, even where one listed path was good, as in the
        // case that asks for two.
        EXPECT_EQ(source.SceneCount(), 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::testing
