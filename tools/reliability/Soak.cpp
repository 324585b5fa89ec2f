// wobble_soak: every shipped level played headless again and again with seeded random steering,
// restarting after a loss and going on after a win through the result screens' buttons, for a
// given time. Reports the runs, their outcomes, the game's resident memory early and late, and
// every sanitizer report.
//
// usage: wobble_soak --wobble EXE --content DIR [--seconds N] [--seed S] [--chunk SECONDS]
//                    [--work DIR]
// Exit 0 when no run failed, no sanitizer spoke and memory grew at most 5 %; 1 otherwise.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "tools/reliability/Subprocess.h"
#include "tools/reliability/ToolSupport.h"

namespace {

namespace fs = std::filesystem;

struct Config {
    std::string wobble;
    fs::path content;
    fs::path work;
    double seconds = 600;
    double chunk = 60;  ///< the length of one game process
    std::uint64_t seed = 1;
};

/// Seeded steering for `frames` frames: the finger held and dragged sideways at random, lifted
/// now and then to tap where the result screens put RESTART and NEXT (the same place on both).
std::string RandomScript(std::mt19937_64& random, int frames) {
    std::uniform_int_distribution<int> gap(20, 90), x(300, 780), tapEvery(250, 600);
    wobble_tools::FingerScript script;
    auto add = [&](int frame, const std::string& rest) { script.Add(frame, rest); };
    int frame = 10;
    int nextTap = frame + tapEvery(random);
    add(frame, R"("phase": "down", "x": 540, "y": 600)");
    while (frame < frames - 100) {
        frame += gap(random);
        if (frame >= nextTap) {
            add(frame, R"("phase": "up")");
            add(frame + 4, R"("phase": "down", "x": 540, "y": 660)");
            add(frame + 6, R"("phase": "up")");
            add(frame + 12, R"("phase": "down", "x": 540, "y": 600)");
            frame += 12;
            nextTap = frame + tapEvery(random);
            continue;
        }
        add(frame, "\"phase\": \"move\", \"x\": " + std::to_string(x(random)) + ", \"y\": 600");
    }
    return script.Text();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

int ShippedLevels(const fs::path& content) {
    int n = 0;
    while (fs::exists(content / "templates/levels" / ("level" + std::to_string(n + 1) + ".json")))
        ++n;
    return std::max(n, 1);
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    const wobble_tools::OptionSetters setters{
        {"--wobble", [&](const std::string& v) { config.wobble = v; }},
        {"--content", [&](const std::string& v) { config.content = v; }},
        {"--work", [&](const std::string& v) { config.work = v; }},
        {"--seconds", [&](const std::string& v) { config.seconds = std::stod(v); }},
        {"--chunk", [&](const std::string& v) { config.chunk = std::stod(v); }},
        {"--seed", [&](const std::string& v) { config.seed = std::stoull(v); }},
    };
    if (!wobble_tools::ParseOptions(
            argc, argv, setters, [&] { return !config.wobble.empty() && !config.content.empty(); },
            "usage: wobble_soak --wobble EXE --content DIR [--seconds N] [--seed S] "
            "[--chunk SECONDS] [--work DIR]\n"))
        return 2;
    bool ownWork = false;
    config.work = wobble_tools::PrepareWorkFolder(config.work, "wobble-soak", ownWork);
    fs::create_directories(config.work / "data");
    config.content = fs::absolute(config.content);
    const int levels = ShippedLevels(config.content);
    std::mt19937_64 random(config.seed);

    auto run = [&](int frames, int startLevel, std::vector<std::pair<double, long>>* rss) {
        {
            engine::PreferenceStore store(config.work / "data" / "prefs.json");
            store.SetInt("CurrentLevel", startLevel);
            store.Save();
        }
        const fs::path script = config.work / "steer.json";
        std::ofstream(script, std::ios::trunc) << RandomScript(random, frames);
        wobble_tools::ChildOptions options;
        options.outputDir = config.work;
        options.timeoutSeconds = config.chunk * 4 + 60;
        if (rss)
            options.sample = [rss](pid_t pid, double at) {
                rss->push_back({at, wobble_tools::ResidentKb(pid)});
            };
        return wobble_tools::RunChild(
            config.wobble,
            {"--headless", "--scene", "1", "--content", config.content.string(), "--data-dir",
             (config.work / "data").string(), "--input", script.string(), "--frames",
             std::to_string(frames), "--trace", "ui", "--seed", std::to_string(random() >> 1)},
            options);
    };

    // The game's speed on this machine sets how many frames fill one process's share of time.
    const int probeFrames = 3000;
    const auto probe = run(probeFrames, 0, nullptr);
    if (probe.exitCode != 0) {
        std::fprintf(stderr, "wobble_soak: the first run failed (exit %d)\n%s", probe.exitCode,
                     probe.err.c_str());
        return 1;
    }
    const double framesPerSecond = probeFrames / std::max(probe.seconds, 0.01);
    const int chunkFrames = std::max(1000, static_cast<int>(framesPerSecond * config.chunk));

    int processes = 0, failedProcesses = 0, sanitizerReports = 0;
    int wins = 0, losses = 0, levelLoads = 0;
    long worstGrowthPermille = 0;
    // The peak resident set of the first process and of the latest one that started on the
    // same level: processes of one length and one start compare; levels differ in size.
    long rssStart = 0, rssEnd = 0;
    std::vector<int> loadsPerLevel(static_cast<std::size_t>(levels), 0);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string firstReport;
    while (processes == 0 || elapsed() < config.seconds) {
        const int frames = chunkFrames;
        // Every other process starts on level 1, so the first and the last of those compare;
        // the others start on the other levels in turn.
        const int startLevel =
            processes % 2 == 0 || levels == 1 ? 0 : 1 + (processes / 2) % (levels - 1);
        std::vector<std::pair<double, long>> rss;
        const auto result = run(frames, startLevel, &rss);
        ++processes;
        ++loadsPerLevel[static_cast<std::size_t>(startLevel)];
        wins += Count(result.out, " Completed!");
        losses += Count(result.out, "show PanelsCanvas/FailPanel");
        levelLoads += Count(result.out, "InvokeLevelLoaded");
        const int reports = Count(result.err, "ERROR: AddressSanitizer") +
                            Count(result.err, "ERROR: LeakSanitizer") +
                            Count(result.err, "runtime error:");
        sanitizerReports += reports;
        if (reports && firstReport.empty()) firstReport = result.err.substr(0, 4000);
        if (result.exitCode != 0) {
            ++failedProcesses;
            if (firstReport.empty()) firstReport = result.err.substr(0, 4000);
        }
        // Within the process: the largest resident set in its second fifth (past loading and
        // the sanitizer's first fill of its quarantine) and in its last fifth.
        long early = 0, late = 0;
        for (const auto& [at, kb] : rss) {
            if (at >= result.seconds * 0.2 && at <= result.seconds * 0.4)
                early = std::max(early, kb);
            if (at >= result.seconds * 0.8) late = std::max(late, kb);
        }
        if (early > 0 && late > 0)
            worstGrowthPermille = std::max(worstGrowthPermille, (late - early) * 1000 / early);
        if (processes == 1) rssStart = result.peakRssKb;
        if (startLevel == 0) rssEnd = result.peakRssKb;
    }
    const long growthPermille = rssStart > 0 ? (rssEnd - rssStart) * 1000 / rssStart : 0;
    std::printf(
        "wobble_soak: seed %llu, %.0f s, %d processes (%d failed), %d level loads, %d "
        "wins, %d losses; peak resident memory %ld KiB at the start, %ld KiB at the end "
        "(%+.1f %%; within one process at most %+.1f %%); %d sanitizer reports\n",
        static_cast<unsigned long long>(config.seed), elapsed(), processes, failedProcesses,
        levelLoads, wins, losses, rssStart, rssEnd, growthPermille / 10.0,
        worstGrowthPermille / 10.0, sanitizerReports);
    for (int l = 0; l < levels; ++l)
        std::printf("wobble_soak: level %d started %d times\n", l + 1,
                    loadsPerLevel[static_cast<std::size_t>(l)]);
    if (!firstReport.empty())
        std::fprintf(stderr, "wobble_soak: first report:\n%s\n", firstReport.c_str());
    // Within one process the level played changes the figure, so only the start-to-end growth
    // is a verdict; the other is printed for a person to judge.
    const bool ok = failedProcesses == 0 && sanitizerReports == 0 && growthPermille <= 50;
    if (ownWork && ok) fs::remove_all(config.work);
    return ok ? 0 : 1;
}
