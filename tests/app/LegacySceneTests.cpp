// The road-builder scene played headless: the road laid end to end, the dent the jelly leaves
// along its path, and the same mesh whether the dents are computed on the worker or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/src/GameRuntime.h"
#include "app/src/HostOptions.h"
#include "engine/core/Engine.h"
#include "engine/deform/InteractiveSurface.h"
#include "game/flow/GameEvents.h"
#include "game/legacy/Level.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class LegacyScene : public ::testing::Test {
protected:
    void SetUp() override { tz::vesk::game::GameEvents::Reset(); }
    void TearDown() override {
        for (const fs::path& dir : dataDirs) fs::remove_all(dir);
        tz::vesk::game::GameEvents::Reset();
    }

    /// A headless run of the scene with the press script; `before` runs after the first frame.
    std::unique_ptr<GameRuntime> Start() {
        HostOptions options;
        options.headless = true;
        options.contentDir = fs::path(WOBBLE_SOURCE_DIR) / "content";
        options.scene = "scenes/legacy.json";
        options.inputFile = options.contentDir / "input" / "press.json";
        options.dataDir =
            fs::temp_directory_path() /
            ("wobble-legacy-" + std::to_string(::getpid()) + "-" + std::to_string(dataDirs.size()));
        fs::remove_all(options.dataDir);
        fs::create_directories(options.dataDir);
        dataDirs.push_back(options.dataDir);
        auto runtime = std::make_unique<GameRuntime>(options);
        std::string error;
        EXPECT_TRUE(runtime->Prepare(error)) << error;
        EXPECT_TRUE(runtime->LoadFirstScene(error)) << error;
        return runtime;
    }

    static std::vector<engine::InteractiveSurface*> Surfaces(engine::Engine& engine) {
        return engine.FindObjectsOfType<engine::InteractiveSurface>();
    }

    std::vector<fs::path> dataDirs;
};

TEST_F(LegacyScene, TheRoadIsLaidEndToEndAndTheJellyDentsItAlongItsPath) {
    auto runtime = Start();
    engine::Engine& engine = runtime->Engine();
    engine.Tick(1.0f / 60.0f);
    const Level* road = engine.FindFirstObjectOfType<Level>();
    ASSERT_NE(road, nullptr);
    const engine::Transform& level = road->GetTransform();
    ASSERT_EQ(level.ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(level.Child(i)->Position(),
                  glm::vec3(0, 0, -20.0f + 10.0f * static_cast<float>(i)));

    auto* first =
        level.Child(0)->Owner().FindChild("Surface")->GetComponent<engine::InteractiveSurface>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Multithreaded());
    std::vector<float> deepest;
    for (int frame = 1; frame < 150; ++frame) {
        engine.Tick(1.0f / 60.0f);
        if (frame % 10 == 0) deepest.push_back(first->Deepest());
    }
    // Still until the press (frame 10); the jelly reaches the first segment soon after and
    // dents it while it runs over it.
    EXPECT_EQ(deepest.front(), 0.0f);
    float peak = 0.0f;
    for (float d : deepest) peak = std::max(peak, d);
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, first->Shape().maxDepth);
    // Behind the jelly the dent rises back.
    EXPECT_LT(deepest.back(), peak);
    runtime->Shutdown();
}

TEST_F(LegacyScene, TheWorkerAndTheMainThreadLeaveTheSameRoadToTheBit) {
    auto play = [&](bool multithreaded) {
        auto runtime = Start();
        engine::Engine& engine = runtime->Engine();
        engine.Tick(1.0f / 60.0f);  // the road is laid, its surfaces set to the worker
        for (engine::InteractiveSurface* surface : Surfaces(engine))
            surface->SetMultithreaded(multithreaded);
        for (int frame = 1; frame < 240; ++frame) engine.Tick(1.0f / 60.0f);
        std::vector<std::vector<glm::vec3>> meshes;
        for (engine::InteractiveSurface* surface : Surfaces(engine)) {
            meshes.push_back(surface->Positions());
            meshes.push_back(surface->Normals());
        }
        runtime->Shutdown();
        return meshes;
    };
    const auto worker = play(true);
    const auto main = play(false);
    ASSERT_EQ(worker.size(), main.size());
    ASSERT_EQ(worker.size(), 6u);
    bool dented = false;
    for (std::size_t i = 0; i < worker.size(); ++i) {
        ASSERT_EQ(worker[i].size(), main[i].size());
        EXPECT_EQ(
            std::memcmp(worker[i].data(), main[i].data(), worker[i].size() * sizeof(glm::vec3)), 0)
            << "mesh " << i;
        for (const glm::vec3& p : worker[i]) dented = dented || (i % 2 == 0 && p.y < 0.0f);
    }
    EXPECT_TRUE(dented);
}

}  // namespace
}  // namespace app
