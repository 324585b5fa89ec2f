// The game scene's UI as the game runs it (headless, the real scene and level): the event
// system's hit test and the canvas walk over a grid of screen points, and gathering the draw
// list (the whole layout of every widget); the peer is a plain scan over every graphic of the
// scene, as a first version without the canvas registry would do it. Heap allocations of the
// measured iterations are counted. The UI test scene adds the hit test of a world-space canvas.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/src/GameRuntime.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRaycast.h"

namespace fs = std::filesystem;

namespace {

class GameScene {
public:
    explicit GameScene(const std::string& scene)
        : _dataDir(fs::temp_directory_path() / ("wobble-ui-bench-" + std::to_string(::getpid()) +
                                                "-" + fs::path(scene).stem().string())) {
        fs::create_directories(_dataDir);
        app::HostOptions options;
        options.headless = true;
        options.dataDir = _dataDir;
        options.scene = scene;
        _runtime = std::make_unique<app::GameRuntime>(options);
        std::string error;
        if (!_runtime->Prepare(error) || !_runtime->LoadFirstScene(error)) {
            std::fprintf(stderr, "ui_bench: %s\n", error.c_str());
            _runtime.reset();
            return;
        }
        for (int i = 0; i < 10; ++i) _runtime->Engine().Tick(1.0f / 60.0f);
    }
    ~GameScene() {
        _runtime.reset();
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }
    bool Ok() const { return _runtime != nullptr; }
    engine::Engine& Engine() { return _runtime->Engine(); }

private:
    fs::path _dataDir;
    std::unique_ptr<app::GameRuntime> _runtime;
};

GameScene& Scene() {
    static GameScene scene("1");
    return scene;
}

/// The UI test scene: a world-space canvas seen through the main camera under a screen strip.
GameScene& WorldScene() {
    static GameScene scene("scenes/test_ui.json");
    return scene;
}

/// A 9 × 16 grid over the reference screen: over buttons, labels and empty sky alike.
std::vector<glm::vec2> Points() {
    std::vector<glm::vec2> points;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) points.emplace_back(60.0f + 120.0f * x, 60.0f + 120.0f * y);
    return points;
}

template <class Body>
void Measure(benchmark::State& state, Body&& body, GameScene& scene = Scene()) {
    if (!scene.Ok()) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    body();  // warm-up: lists reach their size
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) body();
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_HitTestTopmost(benchmark::State& state) {
    const std::vector<glm::vec2> points = Points();
    Measure(state, [&] {
        for (const glm::vec2& p : points)
            benchmark::DoNotOptimize(engine::RaycastTopmost(Scene().Engine(), p));
    });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_HitTestTopmost);

/// The same grid over the UI test scene, whose world-space canvas is hit through its camera:
/// a ray and a plane per canvas, then the element test in the canvas's own units.
void BM_HitTestWorldCanvas(benchmark::State& state) {
    std::vector<glm::vec2> points = Points();
    Measure(
        state,
        [&] {
            for (const glm::vec2& p : points)
                benchmark::DoNotOptimize(engine::RaycastTopmost(WorldScene().Engine(), p));
        },
        WorldScene());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_HitTestWorldCanvas);

void BM_CanvasWalk(benchmark::State& state) {
    const std::vector<glm::vec2> points = Points();
    Measure(state, [&] {
        for (const glm::vec2& p : points)
            benchmark::DoNotOptimize(engine::CanvasWalkHit(Scene().Engine(), p));
    });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_CanvasWalk);

/// The peer: every graphic of the scene found by type, each tested on its own.
void BM_HitTestPlainScan(benchmark::State& state) {
    const std::vector<glm::vec2> points = Points();
    Measure(state, [&] {
        for (const glm::vec2& p : points) {
            const engine::Graphic* hit = nullptr;
            for (const engine::Graphic* g : Scene().Engine().FindObjectsOfType<engine::Graphic>()) {
                if (!g->AcceptsPointerHits()) continue;
                const engine::RectTransform* rect = g->Rect();
                const engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
                if (canvas && rect->CanvasRect().Contains(canvas->ScreenToCanvas(p))) hit = g;
            }
            benchmark::DoNotOptimize(hit);
        }
    });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_HitTestPlainScan);

void BM_LayoutDrawList(benchmark::State& state) {
    engine::UiDrawList list;
    Measure(state, [&] {
        list.Gather(Scene().Engine());
        benchmark::DoNotOptimize(list.Items().data());
    });
    state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_LayoutDrawList);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
