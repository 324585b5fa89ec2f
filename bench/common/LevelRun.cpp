#include "bench/common/LevelRun.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "engine/core/Engine.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

fs::path DataFolderFor(std::string_view benchName, int storedLevel) {
    // In memory where the system has it: the game saves its preferences during a run, and a
    // frame should measure the game's work, not how long the disk takes to flush. The process
    // id keeps two benchmark programs apart, the level two runs of one program.
    std::error_code ec;
    const fs::path root =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return root / ("wobble-" + std::string(benchName) + "-" + std::to_string(::getpid()) + "-" +
                   std::to_string(storedLevel));
}

}  // namespace

LevelRun::LevelRun(std::string_view benchName, int storedLevel, app::HostOptions options)
    : _dataDir(DataFolderFor(benchName, storedLevel)) {
    fs::remove_all(_dataDir);
    fs::create_directories(_dataDir);
    std::ofstream(_dataDir / "prefs.json") << "{\"CurrentLevel\": " << storedLevel << "}";
    options.headless = true;
    options.dataDir = _dataDir;
    _runtime = std::make_unique<app::GameRuntime>(options);
    if (!_runtime->Prepare(_error) || !_runtime->LoadFirstScene(_error)) _runtime.reset();
}

LevelRun::~LevelRun() {
    _runtime.reset();
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
}

void LevelRun::Tick() {
    const auto& steps = _runtime->ScriptSteps();
    const auto index = static_cast<std::size_t>(_frame);
    _runtime->Engine().Tick(index < steps.size() ? steps[index] : kFrame);
    ++_frame;
}

}  // namespace bench
