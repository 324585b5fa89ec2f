// A window run played by device events, recorded with --record and replayed headless from the
// recording: the same run, to the outcome, the Kg and the multiplier.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/src/Host.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/ColDetect.h"

#include "tests/app/ReadAll.h"

namespace app {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;

/// The last value a watch printed.
std::string LastWatch(const std::string& output, const std::string& watched) {
    std::istringstream in(output);
    std::string last;
    // The tab before and the = after delimit the name, so a watch whose name merely begins the
    // same does not match. Each match overwrites last; a watch that never printed gives an empty
    // string.
    const std::string key = "\twatch\t" + watched + "=";
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find(key); at != std::string::npos)
            last = line.substr(at + key.size());
    return last;
}

// Queues an event as if a device had sent it. The window id comes from the window of the current
// GL context, so mouse events have to be pushed while the host's window exists, as the frame
// callback does; SDL_QUIT carries no window and ignores the position.
void Push(Uint32 type, int x, int y, bool held) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        event.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    } else if (type != SDL_QUIT) {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    SDL_PushEvent(&event);
}

// Two data folders keep whatever the window run saves out of the replay, which has to start from
// the same state.
class Record : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        base = fs::temp_directory_path() / ("wobble-record-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "window");
        fs::create_directories(base / "replay");
        tz::vesk::game::GameEvents::Reset();
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
};

TEST_F(Record, AWindowRunRecordedAndReplayedHeadlessEndsTheSame) {
    const fs::path recording = base / "run.json";
    HostOptions window;
    window.contentDir = fs::path(WOBBLE_SOURCE_DIR) / "content";
    window.dataDir = base / "window";
    window.scene = "scenes/test_finish.json";
    window.recordFile = recording;
    int frame = 0, endedAt = 0, kg = 0, multiplier = 0;
    bool reachedFinish = false;  // the outcome: a success once the finish row was reached
    window.afterWindowFrame = [&](engine::Engine& engine) {
        ++frame;
        // Press in the upper middle to start, then drag left and right while held.
        if (frame == 5) Push(SDL_MOUSEBUTTONDOWN, 270, 300, true);
        // Multiples of 7 from 14 on alternate sides: 14 / 7 = 2 is even and moves to x 250, 21 / 7
        // = 3 is odd and moves to 295.
        if (frame > 8 && frame % 7 == 0)
            Push(SDL_MOUSEMOTION, 270 + (frame / 7 % 2 ? 25 : -20), 300, true);
        if (frame == 200) Push(SDL_MOUSEBUTTONUP, 270, 300, false);
        const auto* jelly = engine.FindFirstObjectOfType<ColDetect>();
        // Overwritten each frame, so the values left are those of the last frame that had a jelly,
        // to match the last lines the replay's watches print. endedAt keeps the first finished
        // frame.
        if (jelly) {
            kg = jelly->Level();
            multiplier = jelly->Multiplier();
            reachedFinish = jelly->IsLevelEnd();
            if (endedAt == 0 && jelly->IsFinished()) endedAt = frame;
        }
        // Twenty frames after the end the window is asked to close; 4000 bounds a run that never
        // finishes, which the check on endedAt then fails.
        if ((endedAt > 0 && frame == endedAt + 20) || frame == 4000) Push(SDL_QUIT, 0, 0, false);
    };
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(RunHost(window, out, err), 0) << ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    ASSERT_GT(endedAt, 0) << "the run reached its end in the window";
    EXPECT_GT(multiplier, 0);

    engine::InputScript script;
    engine::LoadError error;
    ASSERT_TRUE(engine::LoadInputScript(recording, script, error)) << error.ToString();
    // One recorded step for each frame the callback counted, so the replay can take the same
    // steps.
    EXPECT_EQ(static_cast<int>(script.steps.size()), frame);
    ASSERT_GE(script.events.size(), 3u);
    EXPECT_EQ(script.events.front().frame, 6) << "applied in the frame after it was pushed";

    // Both runs share one process, so what the window run left in GameEvents is cleared before the
    // replay.
    tz::vesk::game::GameEvents::Reset();
    HostOptions replay;
    replay.headless = true;
    replay.contentDir = window.contentDir;
    replay.dataDir = base / "replay";
    replay.scene = window.scene;
    replay.inputFile = recording;
    // The counterparts of what the window callback read from ColDetect, compared as printed text:
    // the numbers through std::to_string, the flags as True.
    replay.watches = {"@ColDetect:ColDetect._level", "@ColDetect:ColDetect._multiplier",
                      "@ColDetect:ColDetect._isFinished", "@ColDetect:ColDetect._isLevelEnd"};
    out = std::tmpfile();
    err = std::tmpfile();
    ASSERT_EQ(RunHost(replay, out, err), 0) << ReadAll(err);
    const std::string output = ReadAll(out);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(LastWatch(output, "@ColDetect:ColDetect._level"), std::to_string(kg));
    EXPECT_EQ(LastWatch(output, "@ColDetect:ColDetect._multiplier"), std::to_string(multiplier));
    EXPECT_EQ(LastWatch(output, "@ColDetect:ColDetect._isFinished"), "True");
    EXPECT_TRUE(reachedFinish) << "the window run is a success";
    EXPECT_EQ(LastWatch(output, "@ColDetect:ColDetect._isLevelEnd"), "True");
}

}  // namespace
}  // namespace app
