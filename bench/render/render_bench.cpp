// The window's renderer on the shipped levels: its CPU time per frame and its draw calls, with
// every GL call recorded instead of sent to a driver, so the figure is the renderer's own work
// (gathering, culling, batching, uniforms, uploads) and the same on a machine without a GPU.
//
// Each level is played headless by its winning input script, as the look book plays it, and
// the renderer draws frames 240 to 899 of the run one after another. The peer in the same run
// is the renderer with batching off: one draw call per mesh in each pass.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/src/GameRuntime.h"
#include "bench/render/GlCallRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstDrawnFrame = 240;  // the run well under way
constexpr int kLastDrawnFrame = 900;   // every shipped level is still running here
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

fs::path DataFolderFor(int level) {
    std::error_code ec;
    const fs::path root =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return root /
           ("wobble-render-bench-" + std::to_string(::getpid()) + "-" + std::to_string(level));
}

/// One headless game playing one shipped level (1-based) by its winning script.
class PlayedLevel {
public:
    explicit PlayedLevel(int level) : _dataDir(DataFolderFor(level)) {
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        std::ofstream(_dataDir / "prefs.json") << "{\"CurrentLevel\": " << level - 1 << "}";
        app::HostOptions options;
        options.headless = true;
        options.dataDir = _dataDir;
        options.inputFile = fs::path(WOBBLE_CONTENT_DIR) / "input" /
                            ("level" + std::to_string(level) + "_win.json");
        _runtime = std::make_unique<app::GameRuntime>(options);
        if (!_runtime->Prepare(_error) || !_runtime->LoadFirstScene(_error)) _runtime.reset();
    }
    ~PlayedLevel() {
        _runtime.reset();
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    bool Ok() const { return _runtime != nullptr; }
    const std::string& Error() const { return _error; }
    void Tick() {
        const auto& steps = _runtime->ScriptSteps();
        const auto index = static_cast<std::size_t>(_frame);
        _runtime->Engine().Tick(index < steps.size() ? steps[index] : kFrame);
        ++_frame;
    }
    int Frame() const { return _frame; }
    engine::Engine& Engine() { return _runtime->Engine(); }

private:
    fs::path _dataDir;
    std::unique_ptr<app::GameRuntime> _runtime;
    std::string _error;
    int _frame = 0;
};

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

    std::unique_ptr<PlayedLevel> run;
    const auto start = [&] {
        run.reset();
        run = std::make_unique<PlayedLevel>(level);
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
