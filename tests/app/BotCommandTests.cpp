#include "app/src/BotCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "game/flow/Level.h"
#include "game/jelly/HazardMotion.h"

#include "tests/app/ReadAll.h"

namespace app {
namespace {

struct Line {
    int level = 0;
    std::string outcome;
    int multiplier = 0;
    float seconds = 0;
    int kg = 0;
    int diamonds = 0;
};

struct BotResult {
    int code = 0;
    std::vector<Line> lines;
    std::string out;  ///< the lines as printed
    std::string err;
};

using testing::ReadAll;

BotResult Bot(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    BotResult result;
    result.code = RunBot(args, out, err);
    result.out = ReadAll(out);
    std::istringstream in(result.out);
    result.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        Line line;
        std::string field;
        std::vector<std::string> parts;
        while (std::getline(fields, field, '\t')) parts.push_back(field);
        EXPECT_EQ(parts.size(), 6u) << text;
        if (parts.size() != 6) continue;
        line.level = std::stoi(parts[0]);
        line.outcome = parts[1];
        line.multiplier = std::stoi(parts[2]);
        line.seconds = std::stof(parts[3]);
        line.kg = std::stoi(parts[4]);
        line.diamonds = std::stoi(parts[5]);
        result.lines.push_back(line);
    }
    return result;
}

// The shipped levels are the bot's to win: a level nobody can finish fails here. They also
// hold to their design: a gentle start, steering that matters, and late levels that pay the best
// line past x5.
TEST(Bot, WinsEveryShippedLevelWithinItsDesign) {
    const BotResult result = Bot({});
    EXPECT_EQ(result.code, 0) << result.err;
    ASSERT_GE(result.lines.size(), 12u);
    const std::size_t count = result.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Line& line = result.lines[i];
        EXPECT_EQ(line.level, static_cast<int>(i) + 1);
        EXPECT_EQ(line.outcome, "success") << "level " << line.level;
        EXPECT_GE(line.seconds, 30.0f) << "level " << line.level;
        EXPECT_LE(line.seconds, 75.0f) << "level " << line.level;
        EXPECT_GT(line.kg, 0);
        if (i < 3) {
            EXPECT_GE(line.multiplier, 3) << "level " << line.level;
        }
        if (i + 3 >= count) {
            EXPECT_GT(line.multiplier, 5) << "level " << line.level;
        }
    }
}

TEST(Bot, RunningStraightLosesMostLevelsAndExits1) {
    const BotResult result = Bot({"--policy", "straight"});
    EXPECT_EQ(result.code, 1);
    ASSERT_GE(result.lines.size(), 12u);
    std::size_t lost = 0;
    for (const Line& line : result.lines) lost += line.outcome == "fail" ? 1 : 0;
    EXPECT_GE(lost * 3, result.lines.size() * 2) << "at least 8 of 12 need steering";
}

TEST(Bot, TheSameSeedPlaysTheSameLines) {
    const BotResult first = Bot({"--levels", "1-2", "--seed", "7"});
    const BotResult second = Bot({"--levels", "1-2", "--seed", "7"});
    EXPECT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_EQ(first.out, second.out);
}

TEST(Bot, TheScriptsItWritesAreInputScriptsOfItsRuns) {
    // The process id keeps two suites running at once (ctest -j, two clones) out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("wobble-bot-scripts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const BotResult result = Bot({"--levels", "1", "--scripts", dir.string()});
    ASSERT_EQ(result.lines.size(), 1u);
    engine::InputScript script;
    engine::LoadError error;
    ASSERT_TRUE(engine::LoadInputScript(dir / "level1_win.json", script, error))
        << error.ToString();
    ASSERT_FALSE(script.events.empty());
    EXPECT_EQ(script.events.front().event.phase, engine::PointerPhase::Down);
    std::filesystem::remove_all(dir);
}

// The bot holds the runner, the jelly and the moving hazards across frames; the game may destroy
// any of them in between. A run whose runner is gone ends with an error; a hazard that is gone
// is no longer planned around, and the run goes on to its result. Under the sanitizers a held
// pointer to either would be a use after free.
TEST(Bot, ObjectsDestroyedUnderTheBotAreNeverReached) {
    struct Case {
        const char* what;
        int level;
        std::function<void(engine::Engine&)> destroy;
        bool runEnds;  ///< with a result, rather than an error
    };
    const Case cases[] = {
        {"the level", 1,
         [](engine::Engine& engine) {
             if (auto* level = engine.FindFirstObjectOfType<tz::vesk::game::Level>())
                 engine.Destroy(level->Owner());
         },
         false},
        {"every hammer and press", 4,
         [](engine::Engine& engine) {
             for (HazardMotion* motion : engine.FindObjectsOfType<HazardMotion>(true))
                 engine.Destroy(motion->Owner());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotOptions options;
        int destroyedAt = -1;
        options.afterFrame = [&](engine::Engine& engine, int frame) {
            if (frame != 120) return;
            destroyedAt = frame;
            c.destroy(engine);
        };
        const BotRun run = PlayLevel(options, c.level);
        EXPECT_EQ(destroyedAt, 120);
        if (c.runEnds) {
            EXPECT_EQ(run.error, "");
            EXPECT_GT(run.seconds, 3.0f);
        } else {
            EXPECT_EQ(run.error, "the runner or the jelly was destroyed before the run's result");
        }
    }
}

TEST(Bot, BadCommandLinesAreRefusedWithExit2) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--levels", "0"},
                                                 {"--levels", "2-1"},
                                                 {"--levels", "999"},
                                                 {"--policy", "wild"},
                                                 {"--seed", "x"},
                                                 {"--frobnicate"},
                                                 {"--content", "/nowhere"}}) {
        const BotResult result = Bot(args);
        EXPECT_EQ(result.code, 2) << args[0];
        EXPECT_TRUE(result.lines.empty());
        EXPECT_NE(result.err, "");
    }
}

}  // namespace
}  // namespace app
