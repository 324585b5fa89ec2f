// The bot's edit-and-check loop: every shipped level played to its result screen by
// `wobble bot`, on one core. The peer is the same games with no planning: each level's shipped
// input script (the bot's own run) replayed through the same runtime, so the difference is what
// the look-ahead costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/src/BotCommand.h"
#include "app/src/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelManager.h"

namespace fs = std::filesystem;

namespace {

app::BotOptions Options() {
    app::BotOptions options;
    options.contentDir = WOBBLE_CONTENT_DIR;
    return options;
}

void BotAllLevels(benchmark::State& state) {
    const app::QuietLog quiet;
    std::string error;
    const int count = app::CountLevels(Options(), error);
    if (count <= 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    int won = 0;
    for (auto _ : state) {
        won = 0;
        for (int level = 1; level <= count; ++level)
            won += app::PlayLevel(Options(), level).success ? 1 : 0;
    }
    state.counters["levels"] = count;
    state.counters["won"] = won;
}
BENCHMARK(BotAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

/// Each level's shipped script replayed headless for as many frames as the bot's run took.
void ReplayAllLevels(benchmark::State& state) {
    const app::QuietLog quiet;
    std::string error;
    const int count = app::CountLevels(Options(), error);
    std::vector<int> frames;
    for (int level = 1; level <= count; ++level)
        frames.push_back(static_cast<int>(app::PlayLevel(Options(), level).seconds * 60.0f) + 40);
    const fs::path data = fs::path(fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") /
                          ("wobble-bot-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        for (int level = 1; level <= count; ++level) {
            tz::vesk::game::GameEvents::Reset();
            app::HostOptions host;
            host.headless = true;
            host.contentDir = WOBBLE_CONTENT_DIR;
            host.dataDir = data;
            host.scene = "0";
            host.inputFile = fs::path(WOBBLE_CONTENT_DIR) / "input" /
                             ("level" + std::to_string(level) + "_win.json");
            app::GameRuntime runtime(host);
            if (!runtime.Prepare(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            engine::Services::Get<engine::PreferenceStore>()->SetInt(
                tz::vesk::game::LevelManager::CURRENT_LEVEL_KEY, level - 1);
            if (!runtime.LoadFirstScene(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            for (int frame = 0; frame < frames[static_cast<std::size_t>(level - 1)]; ++frame)
                runtime.Engine().Tick(1.0f / 60.0f);
            runtime.Shutdown();
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(ReplayAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
