// The window's renderer on the shipped levels: its CPU time per frame and its draw calls, with
// every GL call recorded instead of sent to a driver, so the figure is the renderer's own work
// (gathering, culling, batching, uniforms, uploads) and the same on a machine without a GPU.
//
// Each level is played headless by its winning input script, as the look book plays it, and
// the renderer draws frames 240 to 899 of the run one after another. The peer in the same run
// is the renderer with batching off: one draw call per mesh in each pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/src/GameRuntime.h"
#include "bench/common/LevelRun.h"
#include "bench/render/GlCallRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstDrawnFrame = 240;  // the run well under way
constexpr int kLastDrawnFrame = 900;   // every shipped level is still running here
constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// One headless game playing one shipped level (1-based) by its winning script.
std::unique_ptr<bench::LevelRun> PlayLevel(int level) {
    app::HostOptions options;
    options.inputFile =
        fs::path(WOBBLE_CONTENT_DIR) / "input" / ("level" + std::to_string(level) + "_win.json");
    return std::make_unique<bench::LevelRun>("render-bench", level - 1, options);
}

int ShippedLevelCount() {
    int count = 0;
    while (fs::exists(fs::path(WOBBLE_CONTENT_DIR) / "templates" / "levels" /
                      ("level" + std::to_string(count + 1) + ".json")))
        ++count;
    return count;
}

void RendererFrame(benchmark::State& state, int level, bool batching) {
    bench::GlCallRecorder recorder;
    engine::GlRenderSettings settings;
    settings.batching = batching;
    std::string error;
    auto renderer = engine::GlRenderBackend::Create(settings, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->SetDrawableSize(kWidth, kHeight);

    std::unique_ptr<bench::LevelRun> run;
    const auto start = [&] {
        run.reset();
        run = PlayLevel(level);
        if (!run->Ok()) return false;
        while (run->Frame() < kFirstDrawnFrame) run->Tick();
        return true;
    };
    if (!start()) {
        state.SkipWithError(run->Error().c_str());
        return;
    }
    int mostDraws = 0;
    double draws = 0.0;
    double instances = 0.0;
    double calls = 0.0;
    double triangles = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (run->Frame() >= kLastDrawnFrame) start();
        run->Tick();
        recorder.Clear();
        state.ResumeTiming();
        renderer->BeginFrame(run->Engine());
        renderer->DrawScene(run->Engine());
        renderer->EndFrame(run->Engine());
        mostDraws = std::max(mostDraws, recorder.DrawCalls());
        draws += recorder.DrawCalls();
        instances += recorder.DrawnInstances();
        calls += static_cast<double>(recorder.Calls().size());
        triangles += renderer->LastFrame().triangles;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draws"] = draws / frames;
    state.counters["draws_max"] = mostDraws;
    state.counters["instances"] = instances / frames;
    state.counters["gl_calls"] = calls / frames;
    state.counters["triangles"] = triangles / frames;
}

}  // namespace

int main(int argc, char** argv) {
    // The game's log lines would measure the terminal, not the renderer.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    app::RegisterAllTypes();
    const int levels = ShippedLevelCount();
    for (int level = 1; level <= levels; ++level)
        for (const bool batching : {true, false})
            benchmark::RegisterBenchmark(
                ((batching ? "RendererFrame/level" : "RendererFrameUnbatched/level") +
                 std::to_string(level))
                    .c_str(),
                [=](benchmark::State& state) { RendererFrame(state, level, batching); })
                // Each frame of the drawn stretch once.
                ->Iterations(kLastDrawnFrame - kFirstDrawnFrame)
                ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return levels > 0 ? 0 : 1;
}
