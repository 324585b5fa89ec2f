// wobble_soak: every shipped level played headless again and again with seeded random steering,
// restarting after a loss and going on after a win through the result screens' buttons, for a
// given time. Every other process replays the first one exactly, and the first and the last of
// those compare resident memory. Reports the runs, their outcomes, the replays' memory, the data
// folder's growth and every sanitizer report.
//
// usage: wobble_soak --wobble EXE --content DIR [--seconds N] [--seed S] [--chunk SECONDS]
//                    [--work DIR]
// Exit 0 when no run failed, no sanitizer spoke, every replay traced as the first and memory grew
// at most 5 % from the first replay to the last; 1 otherwise.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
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

/// A process's standard output less the coin counter's lines: the coin total carries on from one
/// process to the next in prefs.json, as a player's does, so a replay shows other totals along
/// the same route.
std::string WithoutCoinTotal(const std::string& out) {
    std::string kept;
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t end = out.find('\n', from);
        end = end == std::string::npos ? out.size() : end + 1;
        const std::string_view line(out.data() + from, end - from);
        if (line.find("HudCanvas/DiamondCounter/Total") == std::string_view::npos) kept += line;
        from = end;
    }
    return kept;
}

std::uintmax_t FileSize(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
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

    // What one game process plays: kept whole so that a later process can replay it exactly.
    struct Play {
        std::string script;
        std::uint64_t gameSeed = 0;
        int startLevel = 0;
    };
    auto freshPlay = [&](int frames, int startLevel) {
        Play play{.script = RandomScript(random, frames), .startLevel = startLevel};
        play.gameSeed = random() >> 1;
        return play;
    };
    auto run = [&](const Play& play, int frames, std::vector<std::pair<double, long>>* rss) {
        {
            engine::PreferenceStore store(config.work / "data" / "prefs.json");
            store.SetInt("CurrentLevel", play.startLevel);
            store.Save();
        }
        const fs::path script = config.work / "steer.json";
        std::ofstream(script, std::ios::trunc) << play.script;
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
             std::to_string(frames), "--trace", "ui", "--seed", std::to_string(play.gameSeed)},
            options);
    };

    // The game's speed on this machine sets how many frames fill one process's share of time.
    const int probeFrames = 3000;
    const auto probe = run(freshPlay(probeFrames, 0), probeFrames, nullptr);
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
    std::vector<int> loadsPerLevel(static_cast<std::size_t>(levels), 0);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string firstReport;
    // Every other process, the first and the last among them, replays the first process exactly:
    // its script, its game seed, from level 1. A process's peak follows the levels it reached,
    // so only replays compare; between the first and the last of them only time and what a
    // process inherits from the data folder differ. The processes between play fresh dice from
    // every level in turn.
    Play reference;
    std::string referenceOut;
    std::vector<long> replayPeaks;
    int exactReplays = 0;
    bool lastWasReplay = false;
    const fs::path prefsFile = config.work / "data" / "prefs.json";
    const fs::path analyticsFile = config.work / "data" / "analytics.jsonl";
    std::uintmax_t prefsFirst = 0, analyticsFirst = 0;
    while (processes == 0 || elapsed() < config.seconds || !lastWasReplay) {
        const int frames = chunkFrames;
        const bool replay = processes % 2 == 0;
        if (processes == 0) reference = freshPlay(frames, 0);
        const Play play = replay ? reference : freshPlay(frames, (processes / 2) % levels);
        std::vector<std::pair<double, long>> rss;
        const auto result = run(play, frames, &rss);
        ++processes;
        lastWasReplay = replay;
        ++loadsPerLevel[static_cast<std::size_t>(play.startLevel)];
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
        if (!replay) continue;
        replayPeaks.push_back(result.peakRssKb);
        // A replay that played as the first traces as the first, line for line but for the coin
        // total; one that did not read something besides its script and seed from the data
        // folder, and then its memory is not the first's to compare with.
        if (processes == 1) {
            referenceOut = WithoutCoinTotal(result.out);
            prefsFirst = FileSize(prefsFile);
            analyticsFirst = FileSize(analyticsFile);
        } else if (WithoutCoinTotal(result.out) == referenceOut) {
            ++exactReplays;
        }
    }
    const long rssStart = replayPeaks.front(), rssEnd = replayPeaks.back();
    const int laterReplays = static_cast<int>(replayPeaks.size()) - 1;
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
    std::string peaks;
    for (const long kb : replayPeaks) peaks += (peaks.empty() ? "" : ", ") + std::to_string(kb);
    std::printf(
        "wobble_soak: %zu plays of the first process's script and seed, peak resident memory "
        "%s KiB; %d of the %d later ones traced exactly as the first\n",
        replayPeaks.size(), peaks.c_str(), exactReplays, laterReplays);
    std::printf(
        "wobble_soak: data folder after the first process and at the end: prefs.json %ju to %ju "
        "bytes, analytics.jsonl %ju to %ju bytes\n",
        prefsFirst, FileSize(prefsFile), analyticsFirst, FileSize(analyticsFile));
    if (!firstReport.empty())
        std::fprintf(stderr, "wobble_soak: first report:\n%s\n", firstReport.c_str());
    // Within one process the level played changes the figure, so only the start-to-end growth
    // is a verdict; the other is printed for a person to judge.
    // A replay that strayed from the first makes the start-to-end figure a comparison of two
    // routes again, so it fails rather than let the figure pass or fail for the wrong reason.
    const bool ok = failedProcesses == 0 && sanitizerReports == 0 && growthPermille <= 50 &&
                    exactReplays == laterReplays;
    if (ownWork && ok) fs::remove_all(config.work);
    return ok ? 0 : 1;
}
