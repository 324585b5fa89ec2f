// wobble_killtest: saved progress under kill -9.
//
// Plays the finish-row test level headless, winning it and pressing the result screen's NEXT
// button again and again, so the game saves its progress every few hundred frames; kills the
// game with SIGKILL at seeded random instants, and after every kill checks the data folder:
// prefs.json parses, still holds every key and no less progress than the last state seen, and
// nothing but prefs.json, analytics.jsonl and at most one save temporary is there. Then two
// games at once on one folder: each save whole, the last one wins.
//
// usage: wobble_killtest --wobble EXE --content DIR [--kills N] [--pairs N] [--seed S]
//                        [--chains N] [--levels N] [--work DIR]
// Prints one summary line; exit 0 when every check held, 1 when one failed, 2 on bad usage.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "tools/reliability/Subprocess.h"
#include "tools/reliability/ToolSupport.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr const char* kLevelKey = "CurrentLevel";

struct Config {
    std::string wobble;
    fs::path content;
    fs::path work;
    int kills = 50;
    int pairs = 5;
    int chains = 2;
    int levels = 4;
    std::uint64_t seed = 1;
};

/// One win of the test level and a press of NEXT, repeated: the level reloads at frame
/// 2 + 901 n. The frames follow the level's shape (its win comes 721 frames after it loads, the
/// result panel 103 frames later); the first pass of the campaign checks they still hold.
std::string ProgressScript(int levels, int& frames) {
    wobble_tools::FingerScript script;
    auto add = [&](int frame, const std::string& rest) { script.Add(frame, rest); };
    for (int n = 0; n < levels; ++n) {
        const int loaded = 2 + 901 * n;
        add(loaded + 8, R"("phase": "down", "x": 540, "y": 600)");
        add(loaded + 828, R"("phase": "up")");
        add(loaded + 898, R"("phase": "down", "x": 540, "y": 660)");  // NEXT
        add(loaded + 900, R"("phase": "up")");
    }
    frames = 2 + 901 * levels + 20;
    return script.Text();
}

/// What a check found wrong, or empty.
struct Report {
    int runs = 0, killed = 0, completed = 0, saves = 0, lostKeys = 0, unreadable = 0,
        strayFiles = 0, maxTemporaries = 0;
    std::vector<std::string> faults;
    std::mutex mutex;

    void Fault(const std::string& text) {
        std::lock_guard lock(mutex);
        if (faults.size() < 20) faults.push_back(text);
    }
};

/// Reads prefs.json of `data` into `values`; false (with the fault reported) when it is not a
/// whole file of the store's format. A missing file reads as empty.
bool ReadPrefs(const fs::path& data, Values& values, Report& report, const std::string& when) {
    values.clear();
    const fs::path file = data / "prefs.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    std::string reason;
    if (!engine::PreferenceStore::ParseText(wobble_tools::ReadWholeFile(file), values, reason)) {
        ++report.unreadable;
        report.Fault(when + ": prefs.json does not parse (" + reason + ")");
        return false;
    }
    return true;
}

/// Checks what lies in the data folder: prefs.json, analytics.jsonl and save temporaries, at
/// most `maxTemporaries` of those.
void CheckFolder(const fs::path& data, int maxTemporaries, Report& report,
                 const std::string& when) {
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name == "prefs.json" || name == "analytics.jsonl") continue;
        if (name.rfind("prefs.json.tmp-", 0) == 0) {
            ++temporaries;
            continue;
        }
        ++report.strayFiles;
        report.Fault(when + ": unexpected file " + name);
    }
    {
        std::lock_guard lock(report.mutex);
        report.maxTemporaries = std::max(report.maxTemporaries, temporaries);
    }
    if (temporaries > maxTemporaries) {
        ++report.strayFiles;
        report.Fault(when + ": " + std::to_string(temporaries) + " save temporaries left");
    }
}

/// Every key of `before` is in `after` with the same value, but for the level, which may only
/// have grown.
void CheckKept(const Values& before, const Values& after, Report& report, const std::string& when) {
    for (const auto& [key, value] : before) {
        auto it = after.find(key);
        if (it == after.end()) {
            ++report.lostKeys;
            report.Fault(when + ": key " + key + " lost");
        } else if (key == kLevelKey ? it->second < value : it->second != value) {
            ++report.lostKeys;
            report.Fault(when + ": " + key + " went from " + std::to_string(value) + " to " +
                         std::to_string(it->second));
        }
    }
}

wobble_tools::ChildResult RunGame(const Config& config, const fs::path& data,
                                  const fs::path& script, int frames, double killAfter) {
    wobble_tools::ChildOptions options;
    options.killAfterSeconds = killAfter;
    options.timeoutSeconds = 120;
    options.outputDir = config.work;
    return wobble_tools::RunChild(config.wobble,
                                  {"--headless", "--scene", "scenes/test_finish.json", "--content",
                                   config.content.string(), "--data-dir", data.string(), "--input",
                                   script.string(), "--frames", std::to_string(frames)},
                                  options);
}

void WriteSeedPrefs(const fs::path& data) {
    fs::create_directories(data);
    // Keys the run never writes: every save must carry them over.
    engine::PreferenceStore store(data / "prefs.json");
    store.SetInt(kLevelKey, 0);
    store.SetInt("Music", 1);
    store.SetInt("Sound", 0);
    store.SetInt("Haptic", 1);
    store.SetInt("TotalCoin", 1234);
    store.Save();
}

/// One chain of kills on its own data folder.
void KillChain(const Config& config, int chain, int kills, const fs::path& script, int frames,
               double fullRun, Report& report) {
    const fs::path data = config.work / ("chain-" + std::to_string(chain));
    WriteSeedPrefs(data);
    std::mt19937_64 random(config.seed * 1000003u + static_cast<std::uint64_t>(chain));
    // A tenth of the runs end by themselves: their last save is then known exactly.
    std::uniform_real_distribution<double> instant(0.02, fullRun * 1.1);
    Values state;
    ReadPrefs(data, state, report, "seed");
    for (int i = 0; i < kills; ++i) {
        const double at = instant(random);
        const auto result = RunGame(config, data, script, frames, at);
        const std::string when = "chain " + std::to_string(chain) + " run " + std::to_string(i) +
                                 " (kill at " + std::to_string(at) + " s)";
        {
            std::lock_guard lock(report.mutex);
            ++report.runs;
            if (result.signal == SIGKILL)
                ++report.killed;
            else
                ++report.completed;
        }
        if (result.signal != SIGKILL && result.exitCode != 0)
            report.Fault(when + ": exit " + std::to_string(result.exitCode) + " signal " +
                         std::to_string(result.signal) + ": " + result.err.substr(0, 400));
        CheckFolder(data, 1, report, when);
        Values now;
        if (!ReadPrefs(data, now, report, when)) {
            ReadPrefs(data, state, report, when);
            continue;
        }
        CheckKept(state, now, report, when);
        if (result.signal != SIGKILL && result.exitCode == 0 &&
            now[kLevelKey] != state[kLevelKey] + config.levels)
            report.Fault(when + ": a whole run left level " + std::to_string(now[kLevelKey]) +
                         ", expected " + std::to_string(state[kLevelKey] + config.levels));
        {
            std::lock_guard lock(report.mutex);
            report.saves += now[kLevelKey] - state[kLevelKey];
        }
        state = std::move(now);
    }
}

/// Two games at once on one data folder; with `kill`, each is killed at its own instant.
void RunPair(const Config& config, int pair, bool kill, const fs::path& script, int frames,
             double fullRun, Report& report) {
    const fs::path data = config.work / ("pair-" + std::to_string(pair));
    WriteSeedPrefs(data);
    Values before;
    ReadPrefs(data, before, report, "pair seed");
    std::mt19937_64 random(config.seed * 7919u + static_cast<std::uint64_t>(pair));
    std::uniform_real_distribution<double> instant(0.02, fullRun);
    const double at[2] = {kill ? instant(random) : 0.0, kill ? instant(random) : 0.0};
    wobble_tools::ChildResult results[2];
    std::thread second([&] { results[1] = RunGame(config, data, script, frames, at[1]); });
    results[0] = RunGame(config, data, script, frames, at[0]);
    second.join();
    const std::string when = std::string(kill ? "killed " : "") + "pair " + std::to_string(pair);
    {
        std::lock_guard lock(report.mutex);
        report.runs += 2;
    }
    for (const auto& result : results)
        if (result.signal != SIGKILL && result.exitCode != 0)
            report.Fault(when + ": exit " + std::to_string(result.exitCode) + ": " +
                         result.err.substr(0, 400));
    // Each killed game may leave its own temporary until the next start.
    CheckFolder(data, kill ? 2 : 0, report, when);
    Values after;
    if (!ReadPrefs(data, after, report, when)) return;
    CheckKept(before, after, report, when);
    if (!kill && after[kLevelKey] != config.levels)
        report.Fault(when + ": the last save left level " + std::to_string(after[kLevelKey]) +
                     ", expected " + std::to_string(config.levels));
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    auto number = [](int& out, int least) {
        return [&out, least](const std::string& v) { out = std::max(least, std::stoi(v)); };
    };
    const wobble_tools::OptionSetters setters{
        {"--wobble", [&](const std::string& v) { config.wobble = v; }},
        {"--content", [&](const std::string& v) { config.content = v; }},
        {"--work", [&](const std::string& v) { config.work = v; }},
        {"--kills", number(config.kills, 0)},
        {"--pairs", number(config.pairs, 0)},
        {"--chains", number(config.chains, 1)},
        {"--levels", number(config.levels, 1)},
        {"--seed", [&](const std::string& v) { config.seed = std::stoull(v); }},
    };
    if (!wobble_tools::ParseOptions(
            argc, argv, setters, [&] { return !config.wobble.empty() && !config.content.empty(); },
            "usage: wobble_killtest --wobble EXE --content DIR [--kills N] [--pairs N] "
            "[--seed S] [--chains N] [--levels N] [--work DIR]\n"))
        return 2;
    bool ownWork = false;
    config.work = wobble_tools::PrepareWorkFolder(config.work, "wobble-killtest", ownWork);
    config.content = fs::absolute(config.content);

    int frames = 0;
    const fs::path script = config.work / "progress.json";
    std::ofstream(script) << ProgressScript(config.levels, frames);

    Report report;
    // One whole run first: it must reach the last level, or the script no longer fits the
    // level and the kills would test nothing; its length sets the range of kill instants.
    WriteSeedPrefs(config.work / "whole");
    const auto whole = RunGame(config, config.work / "whole", script, frames, 0);
    Values values;
    ReadPrefs(config.work / "whole", values, report, "whole run");
    if (whole.exitCode != 0 || values[kLevelKey] != config.levels) {
        std::fprintf(stderr,
                     "wobble_killtest: a whole run (exit %d) reached level %d, expected %d: the "
                     "progress script no longer wins the test level\n%s",
                     whole.exitCode, values[kLevelKey], config.levels, whole.err.c_str());
        return 1;
    }
    const double fullRun = whole.seconds;

    std::vector<std::thread> chains;
    for (int c = 0; c < config.chains; ++c) {
        const int kills = config.kills / config.chains + (c < config.kills % config.chains);
        chains.emplace_back(
            [&, c, kills] { KillChain(config, c, kills, script, frames, fullRun, report); });
    }
    for (auto& t : chains) t.join();
    for (int p = 0; p < config.pairs; ++p) {
        RunPair(config, p, false, script, frames, fullRun, report);
        RunPair(config, p + config.pairs, true, script, frames, fullRun, report);
    }

    std::printf(
        "wobble_killtest: seed %llu, %d runs (%d killed, %d ended), %d saves seen, %d lost keys, "
        "%d unreadable prefs.json, %d stray files, at most %d temporaries; a whole run %.2f s\n",
        static_cast<unsigned long long>(config.seed), report.runs, report.killed, report.completed,
        report.saves, report.lostKeys, report.unreadable, report.strayFiles, report.maxTemporaries,
        fullRun);
    for (const std::string& fault : report.faults)
        std::fprintf(stderr, "wobble_killtest: %s\n", fault.c_str());
    if (ownWork && report.faults.empty()) fs::remove_all(config.work);
    return report.faults.empty() ? 0 : 1;
}
