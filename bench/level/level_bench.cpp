// The game as it runs: one frame of each shipped level mid-run (headless, every system, the
// scripted press that starts the run), with the heap allocations of the measured frames counted.
//
// The levels are the ones the game's LevelManager lists in the content, so a level added there
// is measured without touching this file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/src/GameRuntime.h"
#include "bench/common/AllocationCounter.h"
#include "bench/common/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/LevelManager.h"
#include "game/runner/SplinePropPingPong.h"

namespace fs = std::filesystem;

namespace {

// Frames of a run that are measured: from shortly after the press that starts the run (frame 10
// of the script) until before the shortest shipped level ends (the first melts away at about
// frame 550). In between the jelly crosses growth and melt strips, grows, melts and sways.
constexpr int kFirstMeasuredFrame = 20;
constexpr int kLastMeasuredFrame = 520;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;  // one frame that runs exactly one physics step

// Bullet takes its memory through its own hook, not operator new: the engine's BulletHeap
// serves it, and what that heap takes from the system heap comes through here, counted apart.
void* BulletAllocate(std::size_t size) {
    bench::CountLibraryAllocation();
    return std::malloc(size);
}
void BulletFree(void* memory) {
    std::free(memory);
}

/// One headless game playing one level from its start, as `wobble --headless --scene 1
/// --input content/input/press.json` with the level stored as the current one.
std::unique_ptr<bench::LevelRun> StartLevel(int level) {
    app::HostOptions options;
    options.scene = "1";
    options.inputFile = fs::path(WOBBLE_CONTENT_DIR) / "input" / "press.json";
    return std::make_unique<bench::LevelRun>("level-bench", level, options);
}

/// The number of levels the game's level list holds.
int ShippedLevelCount() {
    const std::unique_ptr<bench::LevelRun> probe = StartLevel(0);
    if (!probe->Ok()) return 0;
    for (int i = 0; i < 3; ++i) probe->Tick();
    const auto* manager = probe->Engine().FindFirstObjectOfType<tz::vesk::game::LevelManager>(true);
    return manager ? manager->TotalLevels() : 0;
}

void LevelFrame(benchmark::State& state, int level) {
    std::unique_ptr<bench::LevelRun> run;
    const auto start = [&] {
        // The run before goes first: it would remove the data folder the next one shares.
        run.reset();
        run = StartLevel(level);
        if (!run->Ok()) return false;
        while (run->Frame() < kFirstMeasuredFrame) run->Tick();
        return true;
    };
    if (!start()) {
        state.SkipWithError(run->Error().c_str());
        return;
    }
    const bool trace = bench::AllocationTraceRequested();
    std::uint64_t allocations = 0;
    std::uint64_t bulletAllocations = 0;
    std::uint64_t bulletRequests = 0;
    std::int64_t framesWithAllocations = 0;
    for (auto _ : state) {
        if (run->Frame() >= kLastMeasuredFrame) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::AllocationCount();
        const std::uint64_t bulletBefore = bench::LibraryAllocationCount();
        const std::uint64_t requestsBefore = engine::BulletHeap::Read().requests;
        if (trace) bench::TraceAllocations(true);
        run->Tick();
        if (trace) bench::TraceAllocations(false);
        const std::uint64_t made = bench::AllocationCount() - before;
        const std::uint64_t bulletMade = bench::LibraryAllocationCount() - bulletBefore;
        bulletRequests += engine::BulletHeap::Read().requests - requestsBefore;
        allocations += made;
        bulletAllocations += bulletMade;
        framesWithAllocations += made + bulletMade ? 1 : 0;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocations) / frames;
    // What Bullet asked its heap for, served from kept blocks or not: the work that is left.
    state.counters["bullet_requests_per_frame"] = static_cast<double>(bulletRequests) / frames;
    state.counters["frames_allocating"] = static_cast<double>(framesWithAllocations);
}

/// A level of `count` objects as the track has them: trigger strips with box colliders, laid
/// along the road under one root. Load is the copy of the template with its creation hooks and
/// the physics step that puts every collider in the broadphase; unload is its destruction at the
/// end of a frame and the step after it.
void LevelLoadUnload(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::TweenSystem::Of(engine);
    engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::SceneObject& root = engine.CreateTemplateObject("Level");
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& strip = engine.CreateTemplateObject("Strip", &root.GetTransform());
        strip.GetTransform().SetLocalPosition(
            {static_cast<float>(i % 3) * 2.0f - 2.0f, 0.0f, static_cast<float>(i) * 1.5f});
        strip.GetTransform().SetLocalScale({1.5f, 0.1f, 1.2f});
        strip.AddComponent<engine::BoxCollider>()->SetTrigger(true);
    }
    engine.Tick(kFixedStep);
    double loadSeconds = 0.0;
    double unloadSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::SceneObject& copy = engine.Instantiate(root);
        engine.Tick(kFixedStep);  // the physics step builds the colliders
        const auto loaded = Clock::now();
        engine.Destroy(copy);
        engine.Tick(kFixedStep);
        const auto unloaded = Clock::now();
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        unloadSeconds += std::chrono::duration<double>(unloaded - loaded).count();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["us_load"] = loadSeconds / runs * 1e6;
    state.counters["us_unload"] = unloadSeconds / runs * 1e6;
    state.counters["ns_per_object"] = (loadSeconds + unloadSeconds) / runs * 1e9 / count;
}
BENCHMARK(LevelLoadUnload)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

/// Track objects that slide across the road and back (a spline positioner moved by a ping-pong
/// tween), as obstacles do: the cost of one such object in a frame, with every other system of
/// an engine running (idle). 200 objects spread along a 300 m spline; the figure is per object.
void MovingTrackObject(benchmark::State& state) {
    constexpr int kObjects = 200;
    engine::Engine engine;
    engine::TweenSystem::Of(engine).SetCapacity(2 * kObjects, 0);
    engine::SceneObject& road = engine.CreateObject("Spline");
    auto* spline = road.AddComponent<engine::Spline>();
    spline->SetPoints(
        {{0, 0, 0}, {0, 0, 60}, {12, 0, 120}, {-8, 0, 185}, {0, 0, 250}, {0, 0, 300}});
    for (int i = 0; i < kObjects; ++i) {
        engine::SceneObject& prop = engine.CreateObject("Mover");
        auto* positioner = prop.AddComponent<engine::SplinePositioner>();
        positioner->SetSpline(engine::Ref<engine::Spline>(*spline));
        positioner->SetFraction(static_cast<float>(i) / kObjects);
        prop.AddComponent<SplinePropPingPong>();
    }
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);  // past every start
    for (auto _ : state) engine.Tick(kFrame);
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MovingTrackObject)->Unit(benchmark::kMicrosecond);

/// The floor of the same frame: the engine with the spline and no moving objects.
void EmptyTrackFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenSystem::Of(engine);
    engine::SceneObject& road = engine.CreateObject("Spline");
    road.AddComponent<engine::Spline>()->SetPoints({{0, 0, 0}, {0, 0, 300}});
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
}
BENCHMARK(EmptyTrackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::BulletHeap::SetSystemAllocator(BulletAllocate, BulletFree);
    engine::BulletHeap::Install();
    // The game's log lines (haptics, growth steps) would measure the terminal, not the game.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    app::RegisterAllTypes();
    const int levels = ShippedLevelCount();
    for (int level = 0; level < levels; ++level) {
        benchmark::RegisterBenchmark(("LevelFrame/level" + std::to_string(level + 1)).c_str(),
                                     [level](benchmark::State& state) { LevelFrame(state, level); })
            ->Iterations(4 * (kLastMeasuredFrame - kFirstMeasuredFrame))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return levels > 0 ? 0 : 1;
}
