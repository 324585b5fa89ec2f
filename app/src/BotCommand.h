// `wobble bot`: plays levels headless with generated pointer input, the way a player's drags
// reach the game, steering by a look-ahead over the level's track objects.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
class Engine;
}

namespace app {

enum class BotPolicy { Lookahead, Straight };

struct BotOptions {
    std::filesystem::path contentDir;  ///< empty: the content folder the build knows
    std::uint64_t seed = 1;
    BotPolicy policy = BotPolicy::Lookahead;
    /// Called after every frame of a run with the engine and the frame's number from the first
    /// press (0 first): a probe into the game while the bot plays, and the way a test changes
    /// the game under the bot.
    std::function<void(engine::Engine&, int frame)> afterFrame;
};

/// How one level went.
struct BotRun {
    int level = 0;  ///< 1-based
    bool success = false;
    int multiplier = 0;
    float seconds = 0.0f;  ///< game time from the first press to the end of the run
    int kgAtFinish = 0;    ///< weight on entering the finish row (at the end when never reached)
    int diamonds = 0;
    /// The line the jelly ran: (distance along the spline, sideways offset), every few frames.
    std::vector<std::pair<float, float>> line;
    /// What the bot's finger did, as an input script whose frame 1 is the first frame the level
    /// runs: played on the level template alone it steers the same run.
    std::string script;
    std::string error;  ///< set when the level could not be played at all
};

/// Keeps the game's log off the output for its lifetime: the bot's lines are its output.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    engine::LogSink _previous;
};

/// The number of levels the game scene lists; -1 with `error` when the content cannot load.
int CountLevels(const BotOptions& options, std::string& error);

/// Plays level `level` (1-based) from its first press to its result.
BotRun PlayLevel(const BotOptions& options, int level);

/// The command: `args` are what follows "bot". One line per level on `out`:
/// "level TAB success|fail TAB multiplier TAB seconds TAB kg TAB diamonds". Returns 0 when every
/// level is won, 1 when one is lost, 2 for a bad command line or content.
int RunBot(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace app
