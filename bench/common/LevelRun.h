// A headless game playing the shipped game from a stored level, driven by an input script: what
// the benchmarks that measure real levels run, the same way `wobble --headless` would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/src/GameRuntime.h"
#include "app/src/HostOptions.h"

namespace bench {

class LevelRun {
public:
    /// `options` says what to run (scene, input script); the data folder is the run's own, named
    /// after `benchName` and `storedLevel`, and starts with `CurrentLevel` = `storedLevel`.
    LevelRun(std::string_view benchName, int storedLevel, app::HostOptions options);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool Ok() const { return _runtime != nullptr; }
    const std::string& Error() const { return _error; }
    /// One frame: the script's own time step for it, or 1/60 s past the script's steps (or
    /// for a script without them).
    void Tick();
    int Frame() const { return _frame; }
    engine::Engine& Engine() { return _runtime->Engine(); }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<app::GameRuntime> _runtime;
    std::string _error;
    int _frame = 0;
};

}  // namespace bench
