#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/src/Host.h"
#include "engine/core/Trace.h"
#include "game/flow/GameEvents.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Runs the headless host in-process on the repository's content, as `wobble --headless` would.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        content = fs::path(WOBBLE_SOURCE_DIR) / "content";
        dataDir = fs::temp_directory_path() /
                  ("wobble-headless-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        tz::vesk::game::GameEvents::Reset();
    }
    void TearDown() override { fs::remove_all(dataDir); }

    int Run(HostOptions options) {
        options.headless = true;
        if (options.contentDir.empty()) options.contentDir = content;
        options.dataDir = dataDir;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = RunHost(options, out, err);
        output = ReadAll(out);
        errors = ReadAll(err);
        std::fclose(out);
        std::fclose(err);
        return code;
    }

    static std::string ReadAll(std::FILE* file) {
        std::rewind(file);
        std::string text;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        return text;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    bool HasLine(const std::string& line) const {
        for (const auto& l : Lines())
            if (l == line) return true;
        return false;
    }

    fs::path content;
    fs::path dataDir;
    std::string output;
    std::string errors;
};

HostOptions Frames(int frames, std::string scene = "1") {
    HostOptions o;
    o.frames = frames;
    o.scene = std::move(scene);
    return o;
}

TEST_F(HeadlessRun, TheFirstLevelIsAnnouncedInTheSecondFrame) {
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    int announced = 0;
    for (const auto& line : Lines())
        if (line.find("GameEvents: InvokeLevelLoaded called") != std::string::npos) {
            EXPECT_EQ(line, "2\tinfo\tGameEvents: InvokeLevelLoaded called with levelIndex: 0");
            ++announced;
        }
    EXPECT_EQ(announced, 1) << output;
}

TEST_F(HeadlessRun, TheStoredLevelIsTheOneLoaded) {
    std::ofstream(dataDir / "prefs.json") << R"({"CurrentLevel": 7})";
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    EXPECT_TRUE(HasLine("2\tinfo\tGameEvents: InvokeLevelLoaded called with levelIndex: 7"))
        << output;
}

TEST_F(HeadlessRun, AGarbagePreferenceFileIsKeptAsideAndTheRunCompletes) {
    std::ofstream(dataDir / "prefs.json") << "garbage{";
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
            kept = entry.path();
    ASSERT_FALSE(kept.empty());
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage{");
    EXPECT_NE(output.find("0\twarning\tPreferenceStore: "), std::string::npos) << output;
    EXPECT_NE(output.find(kept.filename().string()), std::string::npos) << output;
}

TEST_F(HeadlessRun, ABrokenLevelTemplateEndsTheRunBeforeAnyFrame) {
    const fs::path broken = dataDir / "content";
    fs::copy(content, broken, fs::copy_options::recursive);
    std::ofstream(broken / "templates/levels/level2.json") << R"({"objects": [{"name": 3}]})";
    HostOptions options = Frames(3);
    options.contentDir = broken;
    EXPECT_EQ(Run(options), kExitBadInput);
    EXPECT_EQ(errors,
              "wobble: templates/levels/level2.json: /objects/0/name: expected a string "
              "for the name, found an integer\n");
    EXPECT_EQ(output.find("\tinfo\t"), std::string::npos) << "nothing ran";
}

TEST_F(HeadlessRun, WatchesPrintEveryFrameTheirTargetExists) {
    HostOptions options = Frames(2, "0");
    options.watches = {"LevelManager.actualLevelIndex", "Levels:Transform.position"};
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // The start-up scene hands over to the game scene at the end of frame 1.
    EXPECT_TRUE(HasLine("1\twatch\tLevelManager.actualLevelIndex=0")) << output;
    EXPECT_TRUE(HasLine("2\twatch\tLevels:Transform.position=(0, 0, 0)")) << output;
}

TEST_F(HeadlessRun, ActivityWatchesReadObjectsAndComponentsActiveOrNot) {
    // A content folder of its own: the game's scenes have no inactive object to look at.
    const fs::path own = dataDir / "content";
    fs::create_directories(own / "scenes");
    std::ofstream(own / "build.json") << R"({"scenes": ["scenes/a.json", "scenes/b.json"]})";
    std::ofstream(own / "scenes" / "b.json") << R"({"objects": [{"name": "B"}]})";
    std::ofstream(own / "scenes" / "a.json") << R"({"objects": [
        {"name": "Off", "active": false, "children": [
            {"name": "Child", "components": [{"type": "AudioSource", "enabled": false}]}]},
        {"name": "On", "components": [{"type": "LevelTimerDebug"}]}]})";
    HostOptions options = Frames(1, "0");
    options.contentDir = own;
    options.watches = {"Off:active",
                       "Off/Child:active",
                       "Off/Child:activeInHierarchy",
                       "Off/Child:AudioSource.enabled",
                       "On:LevelTimerDebug.enabled",
                       "LevelTimerDebug.enabled",
                       "@LevelTimerDebug:activeInHierarchy",
                       "@AudioSource:active",
                       "@AudioSource:activeInHierarchy",
                       "@AudioSource:AudioSource.enabled",
                       "Nowhere:active"};
    ASSERT_EQ(Run(options), kExitOk) << errors;
    std::vector<std::string> watched;
    for (const auto& line : Lines())
        if (line.find("\twatch\t") != std::string::npos) watched.push_back(line);
    // The last but one finds no holder: a field watch of @Holder needs an active one.
    EXPECT_EQ(watched, (std::vector<std::string>{
                           "1\twatch\tOff:active=False",
                           "1\twatch\tOff/Child:active=True",
                           "1\twatch\tOff/Child:activeInHierarchy=False",
                           "1\twatch\tOff/Child:AudioSource.enabled=False",
                           "1\twatch\tOn:LevelTimerDebug.enabled=True",
                           "1\twatch\tLevelTimerDebug.enabled=True",
                           "1\twatch\t@LevelTimerDebug:activeInHierarchy=True",
                           "1\twatch\t@AudioSource:active=True",
                           "1\twatch\t@AudioSource:activeInHierarchy=False",
                       }))
        << output;
}

TEST_F(HeadlessRun, UnknownWatchTypesAndFieldsAreErrorsAtStart) {
    const struct {
        std::string expression;
        std::string error;
    } cases[] = {
        {"Nothing.field", "wobble: --watch Nothing.field: unknown component type 'Nothing'\n"},
        {"LevelManager.nothing",
         "wobble: --watch LevelManager.nothing: LevelManager has no field 'nothing'\n"},
        {"@Nothing:Transform.position",
         "wobble: --watch @Nothing:Transform.position: unknown component type 'Nothing'\n"},
        {"LevelManager", "wobble: --watch LevelManager: expected Type.field\n"},
        {"Levels:enabled",
         "wobble: --watch Levels:enabled: expected Type.field, active or activeInHierarchy after "
         "':'\n"},
        {"active", "wobble: --watch active: expected Type.field\n"},
    };
    for (const auto& c : cases) {
        HostOptions options = Frames(1);
        options.watches = {c.expression};
        EXPECT_EQ(Run(options), kExitBadInput) << c.expression;
        EXPECT_EQ(errors, c.error);
    }
}

TEST_F(HeadlessRun, AMalformedInputScriptIsAnErrorNamingTheJsonPointer) {
    const fs::path script = dataDir / "input.json";
    std::ofstream(script)
        << R"({"screen": [1080, 1920], "events": [{"frame": 10, "finger": 0, "phase": "hover"}]})";
    HostOptions options = Frames(3);
    options.inputFile = script;
    EXPECT_EQ(Run(options), kExitBadInput);
    EXPECT_NE(errors.find(": /events/0/phase: "), std::string::npos) << errors;
    EXPECT_TRUE(output.empty()) << output;
}

TEST_F(HeadlessRun, AScriptedPressStartsTheRunInItsFrame) {
    HostOptions options = Frames(12);
    options.inputFile = content / "input" / "press.json";
    ASSERT_EQ(Run(options), kExitOk) << errors;
    int starts = 0;
    for (const auto& line : Lines())
        if (line.find("GameEvents: InvokeGameStart called") != std::string::npos) {
            EXPECT_EQ(line, "10\tinfo\tGameEvents: InvokeGameStart called");
            ++starts;
        }
    EXPECT_EQ(starts, 1) << output;
}

TEST_F(HeadlessRun, TraceChannelsPrintWhatHappenedInOrder) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--frames", "12", "--scene", "0", "--trace", "scene,bus,audio",
                                  "--input", (content / "input" / "press.json").string()},
                                 options, error))
        << error;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    std::vector<std::string> traced;
    for (const auto& line : Lines())
        if (line.find("\ttrace\t") != std::string::npos) traced.push_back(line);
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "0\ttrace\tscene: load scene 0 scenes/startup.json",
                          "1\ttrace\tscene: load scene 1 scenes/game.json",
                          "1\ttrace\tscene: destroy Startup",
                          "1\ttrace\taudio: play music_loop on Music",
                          "2\ttrace\tscene: instantiate Level1 as Levels/Level1(Clone)",
                          "3\ttrace\tbus: OnLevelLoaded(0)",
                          "10\ttrace\tbus: OnGameStart()",
                      }))
        << output;
}

TEST_F(HeadlessRun, WithoutTraceThereAreNoTraceLinesAndAllTurnsEveryChannelOn) {
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    EXPECT_EQ(output.find("\ttrace\t"), std::string::npos) << output;

    HostOptions options = Frames(3);
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--trace", "all"}, options, error)) << error;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    EXPECT_TRUE(HasLine("2\ttrace\tbus: OnLevelLoaded(0)")) << output;
    EXPECT_EQ(engine::Trace::EnabledChannels(), 0u) << "the run turns its channels off after";
}

TEST_F(HeadlessRun, AMissingContentFolderIsAnError) {
    HostOptions options = Frames(1);
    options.contentDir = dataDir / "nowhere";
    EXPECT_EQ(Run(options), kExitBadInput);
    EXPECT_NE(errors.find("the content folder does not exist"), std::string::npos) << errors;
}

}  // namespace
}  // namespace app
