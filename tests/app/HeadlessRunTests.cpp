/*
 * Runs the whole host inside the test process and judges it by its exit code, its two text streams
 * and the files it leaves behind. A test first writes what the run will read (preferences, input
 * scripts, ads settings or a damaged content copy) into a private data folder, then passes
 * HostOptions to Run, which refills the fixture's output and errors. Output lines are
 * tab-separated as frame, kind and text, and the line helpers filter them, so most expectations
 * pin the frame as well as the message. Files must be in place before Run, and the captured text
 * belongs to the latest run only.
 */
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
#include "tests/app/ReadAll.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Runs the headless host in-process on the repository's content, as `wobble --headless` would.
class HeadlessRun : public ::testing::Test {
protected:
    // The process id and test name in the folder name keep tests that run at the same time apart,
    // and the remove_all clears leftovers from an earlier process with the same id.
    void SetUp() override {
        content = fs::path(WOBBLE_SOURCE_DIR) / "content";
        dataDir = fs::temp_directory_path() /
                  ("wobble-headless-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // The fixture holds no GameEvents object: the events are process-wide, so subscriptions or
        // state from a previous test must be dropped here. This happens once per test, not before
        // each Run.
        tz::vesk::game::GameEvents::Reset();
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Takes the options by value, so the caller's copy stays unchanged. The data folder is always
    // replaced by the fixture's own, but the content folder only when the test named none, which
    // lets tests point at a damaged copy.
    int Run(HostOptions options) {
        options.headless = true;
        if (options.contentDir.empty()) options.contentDir = content;
        options.dataDir = dataDir;
        // tmpfile gives unnamed files that vanish when closed, so both must be read before the
        // fclose calls below.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = RunHost(options, out, err);
        output = ReadAll(out);
        errors = ReadAll(err);
        std::fclose(out);
        std::fclose(err);
        return code;
    }

    // The qualified call matters: an unqualified ReadAll would find this member again and recurse
    // without end.
    static std::string ReadAll(std::FILE* file) { return testing::ReadAll(file); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(output);
        // getline drops the newline, so expected lines are written without one, and the final
        // newline adds no empty entry.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    /// The output lines that hold `part`: of one kind ("\ttrace\t", "\twatch\t"), or of one event.
    std::vector<std::string> LinesWith(const std::string& part) const {
        std::vector<std::string> lines;
        for (const auto& line : Lines())
            if (line.find(part) != std::string::npos) lines.push_back(line);
        return lines;
    }

    // Compares whole lines, so the frame number and kind must match too; LinesWith accepts a match
    // anywhere in the line.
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

// Scene "1" is the game scene's index in the build file, so by default a run skips the start-up
// scene. Tests that need start-up, ads or consent pass another value. The time step keeps its
// default of 1/60 s.
HostOptions Frames(int frames, std::string scene = "1") {
    HostOptions o;
    o.frames = frames;
    o.scene = std::move(scene);
    return o;
}

TEST_F(HeadlessRun, TheFirstLevelIsAnnouncedInTheSecondFrame) {
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    // Comparing the whole list, not searching for one line, also proves that the level is
    // announced just once in the three frames.
    EXPECT_EQ(LinesWith("GameEvents: InvokeLevelLoaded called"),
              std::vector<std::string>{
                  "2\tinfo\tGameEvents: InvokeLevelLoaded called with levelIndex: 0"})
        << output;
}

TEST_F(HeadlessRun, TheStoredLevelIsTheOneLoaded) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Run reads the file. The other files written this way rely on the same rule.
    std::ofstream(dataDir / "prefs.json") << R"({"CurrentLevel": 7})";
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    EXPECT_TRUE(HasLine("2\tinfo\tGameEvents: InvokeLevelLoaded called with levelIndex: 7"))
        << output;
}

TEST_F(HeadlessRun, AGarbagePreferenceFileIsKeptAsideAndTheRunCompletes) {
    std::ofstream(dataDir / "prefs.json") << "garbage{";
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    fs::path kept;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test;
    // the rest of the name after "corrupt-" is left open.
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
            kept = entry.path();
    ASSERT_FALSE(kept.empty());
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage{");
    // Frame 0 marks output written before the first frame. The warning has to name the set-aside
    // file so that a user can find it.
    EXPECT_NE(output.find("0\twarning\tPreferenceStore: "), std::string::npos) << output;
    EXPECT_NE(output.find(kept.filename().string()), std::string::npos) << output;
}

TEST_F(HeadlessRun, ABrokenLevelTemplateEndsTheRunBeforeAnyFrame) {
    const fs::path broken = dataDir / "content";
    fs::copy(content, broken, fs::copy_options::recursive);
    // Without stored preferences the run would play level index 0, which is level 1, yet a fault
    // in level2.json still stops it: templates are checked up front, not when first used. The
    // integer sits in the first object, hence the pointer /objects/0/name.
    std::ofstream(broken / "templates/levels/level2.json") << R"({"objects": [{"name": 3}]})";
    HostOptions options = Frames(3);
    options.contentDir = broken;
    EXPECT_EQ(Run(options), kExitBadInput);
    EXPECT_EQ(errors,
              "wobble: templates/levels/level2.json: /objects/0/name: expected a string "
              "for the name, found an integer\n");
    EXPECT_EQ(output.find("\tinfo\t"), std::string::npos) << "nothing ran";
}

// Builds the deeply nested texts. In the scene case the opening {"objects": [ takes 13 columns and
// 2 levels, and each {"children": [ takes 14 columns and 2 levels. After 31 repeats the depth is
// 64 at column 13 + 31 * 14 = 447, so the brace at column 448 is the first one too many.
std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Every reader of the content folder, fed what an outside check fed it: each must stop the run
// before the first frame with exit 2 and one line naming the content path, the JSON pointer and
// what was expected.
TEST_F(HeadlessRun, BrokenContentEndsTheRunBeforeAnyFrameWithTheFileThePointerAndTheExpectation) {
    // Where `from` is null the text becomes the entire file. Otherwise it takes the place of the
    // first match of `from`, and several rows repeat `from` at their end so that the damage is
    // inserted in front of it and the rest of the file stays valid.
    const struct {
        const char* name;
        const char* file;  ///< content path
        std::string text;  ///< the whole new text, or with `from` the replacement of `from`
        const char* from;
        std::string error;
    } cases[] = {
        {"unknown key in the build file", "build.json",
         R"({"scenes": ["scenes/startup.json", "scenes/game.json"], "scnes": []})", nullptr,
         "build.json: /scnes: unknown key \"scnes\" in the build file (expected \"scenes\")"},
        {"build file without the game scene", "build.json",
         R"({"scenes": ["scenes/startup.json"]})", nullptr,
         "build.json: /scenes: expected at least 2 scene paths (index 0 the start-up scene, index "
         "1 the game scene), found 1"},
        {"layer table without Default", "layers.json", R"({"layers": {"UI": 5}})", nullptr,
         "layers.json: /layers: expected \"Default\": 0 among the layers"},
        {"unknown key in the layer table", "layers.json",
         R"({"layers": {"Default": 0}, "colours": {}})", nullptr,
         "layers.json: /colours: unknown key \"colours\" in the layer table (expected "
         "\"layers\")"},
        {"empty input configuration", "config/input.json", "", nullptr,
         "config/input.json: the file is empty: expected an object of input settings"},
        {"null input configuration", "config/input.json", "null", nullptr,
         "config/input.json: expected an object of input settings, found null"},
        {"unknown key in the input configuration", "config/input.json", R"({"mouse": 1})", nullptr,
         "config/input.json: /mouse: unknown key \"mouse\" in the input settings (expected one "
         "of \"mouseAxisSensitivity\", \"simulateFingerFromMouse\")"},
        {"empty app configuration", "config/app.json", "\n", nullptr,
         "config/app.json: the file is empty: expected the app configuration object"},
        {"null app configuration", "config/app.json", "null", nullptr,
         "config/app.json: /: expected the app configuration object"},
        {"unknown key in the app configuration", "config/app.json",
         R"({"version": "1", "AppConfig": {"Versoin": 2}})", nullptr,
         "config/app.json: /AppConfig/Versoin: unknown key \"Versoin\" (expected one of "
         "\"AppName\", \"AndroidPackageName\", \"iOSPackageName\", \"Version\", "
         "\"Feature\", \"BuildCount\", \"iOSBuildNumber\", \"AndroidBuildNumber\")"},
        {"unknown key in the ads configuration", "config/ads.json", R"({"sdkKey": "x"})", nullptr,
         "config/ads.json: /sdkKey: unknown key"},
        {"number beyond a double in the app configuration", "config/app.json",
         R"({"version": 1e400})", nullptr,
         "config/app.json: number out of range at line 1, column 13: expected a number within "
         "the range of a double (about ±1.8e308)"},
        {"number beyond a double in a level", "templates/levels/level1.json",
         R"("n": 1e400, "objects")", R"("objects")",
         "templates/levels/level1.json: number out of range at *: expected a number within the "
         "range of a double (about ±1.8e308)"},
        {"children thousands deep in the game scene", "scenes/game.json",
         R"({"objects": [)" + Repeat(R"({"children": [)", 3000) + "{}" + Repeat("]}", 3000) + "]}",
         nullptr,
         "scenes/game.json: nesting too deep at line 1, column 448: expected at most 64 nested "
         "arrays and objects"},
        {"particle capacity at the top of the integer range", "templates/player/jelly.json",
         R"("_maxParticles": 2147483647, "_emissionRate")", R"("_emissionRate")",
         "templates/player/jelly.json: *: "
         "expected a whole number from 0 to 100000 for field \"_maxParticles\" of "
         "ParticleSystem, found 2147483647"},
        {"colour channel above one", "templates/player/camera_rig.json", R"([1, 0.5, 2])",
         R"("#8CCBF2FF")",
         "templates/player/camera_rig.json: /objects/0/children/0/components/0/fields/"
         "_backgroundColor/2: expected a colour channel from 0 to 1 for field "
         "\"_backgroundColor\" of Camera, found 2"},
        {"enemy weight at the top of the integer range", "templates/track/enemy.json",
         R"("_level": 2147483647)", R"("_level": 10)",
         "templates/track/enemy.json: *: expected a whole number from 1 to 151 for field "
         "\"_level\" of Enemy, found 2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path broken = dataDir / "content";
        // Each case starts from an undamaged copy. Without the removal the previous fault would
        // remain, and the copy itself would fail on files that already exist.
        fs::remove_all(broken);
        fs::copy(content, broken, fs::copy_options::recursive);
        std::string text = c.text;
        if (c.from) {
            std::ifstream in(broken / c.file);
            text = std::string(std::istreambuf_iterator<char>(in), {});
            const std::size_t at = text.find(c.from);
            // If the shipped file no longer contains the text to replace, the test stops here
            // instead of running on content that was never damaged.
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, std::string_view(c.from).size(), c.text);
        }
        std::ofstream(broken / c.file, std::ios::trunc) << text;
        HostOptions options = Frames(3);
        options.contentDir = broken;
        EXPECT_EQ(Run(options), kExitBadInput);
        // A "*" stands for a pointer or a place that follows the shipped file's layout.
        const std::string expected = "wobble: " + c.error + "\n";
        // Only the first star counts, so a message may hold one at most. The part before it must
        // open the error text and the part after it, newline included, must close it; whatever
        // stands between is accepted.
        const std::size_t star = expected.find('*');
        if (star == std::string::npos) {
            EXPECT_EQ(errors, expected);
        } else {
            EXPECT_EQ(errors.substr(0, star), expected.substr(0, star)) << errors;
            EXPECT_TRUE(errors.ends_with(expected.substr(star + 1))) << errors;
        }
        // Only info lines are ruled out, as they would come from a running game; other kinds of
        // output are not judged here.
        EXPECT_EQ(output.find("\tinfo\t"), std::string::npos) << "nothing ran: " << output;
    }
}

TEST_F(HeadlessRun, HostileInputScriptsAreErrorsNamingTheFile) {
    const fs::path script = dataDir / "script.json";
    // Columns count from 1. The first array bracket after "events" is at column 36 and the outer
    // object is already level 1, so the 64th bracket, at 36 + 63 = 99, opens level 65 and is
    // refused. The number in the first case begins at column 47.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"screen": [1080, 1920], "events": [{"frame": 1e400}]})",
         "number out of range at line 1, column 47: expected a number within the range of a "
         "double (about ±1.8e308)"},
        {R"({"screen": [1080, 1920], "events": )" + Repeat("[", 100) + Repeat("]", 100) + "}",
         "nesting too deep at line 1, column 99: expected at most 64 nested arrays and objects"},
    };
    for (const auto& c : cases) {
        std::ofstream(script, std::ios::trunc) << c.text;
        HostOptions options = Frames(3);
        options.inputFile = script;
        EXPECT_EQ(Run(options), kExitBadInput);
        EXPECT_EQ(errors, "wobble: " + script.string() + ": " + c.error + "\n");
        // Stricter than the content cases: a bad script is refused before the host has written
        // anything at all to its normal output.
        EXPECT_TRUE(output.empty()) << output;
    }
}

TEST_F(HeadlessRun, HostilePreferenceFilesAreKeptAsideAndTheRunCompletes) {
    // The first text holds a number beyond a double, the second 5000 opening brackets that are
    // never closed. Unlike content or scripts, damaged preferences must not end the run.
    for (const std::string& text : {std::string(R"({"CurrentLevel": 1e400})"),
                                    R"({"CurrentLevel": )" + Repeat("[", 5000) + "}"}) {
        // Clears the set-aside copy and anything else the previous run wrote, so each text meets
        // an empty data folder.
        for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
        std::ofstream(dataDir / "prefs.json") << text;
        ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
        EXPECT_NE(output.find("0\twarning\tPreferenceStore: "), std::string::npos) << output;
        // With its preferences set aside, the game starts at level index 0 as if nothing had been
        // stored.
        EXPECT_TRUE(HasLine("2\tinfo\tGameEvents: InvokeLevelLoaded called with levelIndex: 0"))
            << output;
    }
}

TEST_F(HeadlessRun, AStoredLevelOutOfRangeIsBroughtIntoRangeWithAWarning) {
    // The first value is the largest 32-bit int, so it can still be read as an integer and only
    // the range check catches it. Values are pulled to the nearer end: too large gives 999999999,
    // negative gives 0.
    const struct {
        const char* stored;
        const char* warning;
        int played;
    } cases[] = {
        {"2147483647",
         "1\twarning\tLevelManager: Stored CurrentLevel 2147483647 is out of range (expected 0 "
         "to 999999999); playing level 999999999",
         999'999'999},
        {"-3",
         "1\twarning\tLevelManager: Stored CurrentLevel -3 is out of range (expected 0 to "
         "999999999); playing level 0",
         0},
    };
    for (const auto& c : cases) {
        std::ofstream(dataDir / "prefs.json", std::ios::trunc)
            << R"({"CurrentLevel": )" << c.stored << "}";
        ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
        EXPECT_TRUE(HasLine(c.warning)) << output;
        // The load one frame after the warning must carry the corrected index, which shows that
        // the warning is acted on and not just printed.
        EXPECT_TRUE(HasLine("2\tinfo\tGameEvents: InvokeLevelLoaded called with levelIndex: " +
                            std::to_string(c.played)))
            << output;
    }
}

// The README's example: a level copied at run time carries "(Clone)", placed objects do not.
TEST_F(HeadlessRun, TheDocumentedPlayerPathMatchesTheLoadedLevel) {
    HostOptions options = Frames(2);
    options.watches = {"Levels/Level1(Clone)/Player:Transform.position",
                       "Levels/Level1(Clone)/Player/Jelly:Transform.localPosition",
                       "Level/Player:Transform.position"};
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // The copied level can already be watched in frame 1, although its loading is announced only
    // in frame 2.
    EXPECT_TRUE(HasLine("1\twatch\tLevels/Level1(Clone)/Player:Transform.position=(0, 0, 0)"))
        << output;
    EXPECT_NE(output.find("1\twatch\tLevels/Level1(Clone)/Player/Jelly:Transform.localPosition="),
              std::string::npos)
        << output;
    // A path that matches no object is silent and leaves the exit code alone, since objects may
    // appear later; an unknown type or field is an error at start.
    EXPECT_EQ(output.find("Level/Player:"), std::string::npos) << "no such path: no line";
}

TEST_F(HeadlessRun, WatchesPrintEveryFrameTheirTargetExists) {
    // Starting at scene "0" lets the watches live through a scene change.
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
    // The build file must list at least two scenes, so b.json exists only to satisfy that rule;
    // the single frame plays a.json.
    std::ofstream(own / "build.json") << R"({"scenes": ["scenes/a.json", "scenes/b.json"]})";
    std::ofstream(own / "scenes" / "b.json") << R"({"objects": [{"name": "B"}]})";
    // Child is active itself but sits under an inactive parent, and its component is disabled.
    // This separates three answers that are easily confused: active is True, activeInHierarchy is
    // False and enabled is False.
    std::ofstream(own / "scenes" / "a.json") << R"({"objects": [
        {"name": "Off", "active": false, "children": [
            {"name": "Child", "components": [{"type": "AudioSource", "enabled": false}]}]},
        {"name": "On", "components": [{"type": "LevelTimerDebug"}]}]})";
    HostOptions options = Frames(1, "0");
    options.contentDir = own;
    // Covers the three ways to name a target: an object path before the colon, a bare Type.field,
    // and @Type for the object that holds such a component.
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
    // Lines come in the order the watches were given. Eleven expressions yield nine lines, because
    // the field watch through @AudioSource and the path Nowhere find nothing to print.
    const std::vector<std::string> watched = LinesWith("\twatch\t");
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
    // Types and fields are checked before the run, so a misspelled watch fails at once instead of
    // staying silent. The words active and activeInHierarchy are valid only after an object and a
    // colon; alone, "active" is read as an incomplete Type.field.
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
    // Only the phase is wrong, and it belongs to the first event, so the pointer must be
    // /events/0/phase.
    std::ofstream(script)
        << R"({"screen": [1080, 1920], "events": [{"frame": 10, "finger": 0, "phase": "hover"}]})";
    HostOptions options = Frames(3);
    options.inputFile = script;
    EXPECT_EQ(Run(options), kExitBadInput);
    EXPECT_NE(errors.find(": /events/0/phase: "), std::string::npos) << errors;
    EXPECT_TRUE(output.empty()) << output;
}

TEST_F(HeadlessRun, AScriptedBackKeyOpensAndClosesTheSettings) {
    const fs::path script = dataDir / "back.json";
    std::ofstream(script) << R"({"screen": [1080, 1920], "events": [
        {"frame": 5, "key": "back"}, {"frame": 9, "key": "back"}]})";
    HostOptions options = Frames(12);
    options.inputFile = script;
    options.traceChannels = engine::Trace::Bit(engine::TraceChannel::Ui);
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // These searches are not tied to the start of a line, so "5" would also match frame 15; with
    // 12 frames no other frame number ends in 5 or 9.
    EXPECT_NE(output.find("5\ttrace\tui: show PanelsCanvas/SettingsPanel\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("5\tinfo\tSettings opened - Player movement paused\n"),
              std::string::npos);
    EXPECT_NE(output.find("9\ttrace\tui: hide PanelsCanvas/SettingsPanel\n"), std::string::npos);
}

TEST_F(HeadlessRun, AScriptedPressStartsTheRunInItsFrame) {
    HostOptions options = Frames(12);
    options.inputFile = content / "input" / "press.json";
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // The list holds a single line, so the press must start the game in frame 10 and must not
    // start it a second time.
    EXPECT_EQ(LinesWith("GameEvents: InvokeGameStart called"),
              std::vector<std::string>{"10\tinfo\tGameEvents: InvokeGameStart called"})
        << output;
}

TEST_F(HeadlessRun, TraceChannelsPrintWhatHappenedInOrder) {
    HostOptions options;
    std::string error;
    // Goes through the parser rather than setting fields, so the options take the route they take
    // from a real command line.
    ASSERT_TRUE(ParseCommandLine({"--frames", "12", "--scene", "0", "--trace", "scene,bus,audio",
                                  "--input", (content / "input" / "press.json").string()},
                                 options, error))
        << error;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // Lines of different channels stay in the order things happened, not grouped by channel.
    // OnLevelLoaded falls in frame 3, one later than in runs that begin at the game scene, because
    // the start-up scene uses up the first frame.
    EXPECT_EQ(LinesWith("\ttrace\t"),
              (std::vector<std::string>{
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

// 1.7 s after the outcome at 1/60 s a frame is 102 frames later, though the frames' float lengths
// add up a hair short of 1.7.
TEST_F(HeadlessRun, TheSuccessPanelShowsOnTheFrameItsDelayIsReached) {
    // 2300 frames of 1/60 s are about 38 s, which must cover the scripted win and the panel's
    // delay after it.
    HostOptions options = Frames(2300);
    options.inputFile = content / "input" / "level1_win.json";
    options.traceChannels = engine::Trace::Bit(engine::TraceChannel::Bus) |
                            engine::Trace::Bit(engine::TraceChannel::Ui);
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // stoi stops at the first tab, so it returns the frame number that opens every output line.
    const auto frameOf = [](const std::string& line) { return std::stoi(line); };
    const std::vector<std::string> outcome = LinesWith("\ttrace\tbus: OnLevelSuccess(");
    const std::vector<std::string> shown = LinesWith("\ttrace\tui: show PanelsCanvas/SuccessPanel");
    // Both lists are indexed below, so the test must stop if either event is missing; a second one
    // would make the distance ambiguous.
    ASSERT_EQ(outcome.size(), 1u) << output;
    ASSERT_EQ(shown.size(), 1u) << output;
    EXPECT_EQ(frameOf(shown[0]) - frameOf(outcome[0]), 102) << outcome[0] << "\n" << shown[0];
}

TEST_F(HeadlessRun, WithoutTraceThereAreNoTraceLinesAndAllTurnsEveryChannelOn) {
    ASSERT_EQ(Run(Frames(3)), kExitOk) << errors;
    EXPECT_EQ(output.find("\ttrace\t"), std::string::npos) << output;

    HostOptions options = Frames(3);
    std::string error;
    // Parsing into options that are already filled must leave the frame count and scene alone: the
    // level line is expected in frame 2, which holds only when the run starts at the game scene.
    ASSERT_TRUE(ParseCommandLine({"--trace", "all"}, options, error)) << error;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    EXPECT_TRUE(HasLine("2\ttrace\tbus: OnLevelLoaded(0)")) << output;
    // The enabled channels are process-wide, so a run that left them on would add trace lines to
    // later runs in the same process.
    EXPECT_EQ(engine::Trace::EnabledChannels(), 0u) << "the run turns its channels off after";
}

TEST_F(HeadlessRun, AMissingContentFolderIsAnError) {
    HostOptions options = Frames(1);
    // Because this path is not empty, Run keeps it instead of putting in the repository's content.
    options.contentDir = dataDir / "nowhere";
    EXPECT_EQ(Run(options), kExitBadInput);
    EXPECT_NE(errors.find("the content folder does not exist"), std::string::npos) << errors;
}

// Ads, start-up and consent, end to end ----------------------------------------------------------

/// An ads file for the run: a key, every load filling, nothing failing.
fs::path WriteAdsConfig(const fs::path& folder, const std::string& key) {
    const fs::path file = folder / "ads.json";
    // The rates of 1 and 0 take chance out of the simulator, and the refresh of 3600 s is far
    // longer than the runs that use it, so a banner is requested once. The key is pasted in
    // unescaped and must not contain quotes or backslashes. The marker word in the ad unit id lets
    // a test search the output for leaks.
    std::ofstream(file) << R"({"mediationSdkKey": ")" << key << R"(",
      "bannerAdUnitId": "banner-unit-secret",
      "simulator": {"initLatency": 0, "bannerRefreshSeconds": 3600,
        "banner": {"fillRate": 1, "failureRate": 0, "loadLatency": 0.1, "revenuePerImpression": 0.5},
        "interstitial": {"fillRate": 1, "failureRate": 0, "loadLatency": 0.1},
        "rewarded": {"fillRate": 1, "failureRate": 0, "loadLatency": 0.1}}})";
    return file;
}

TEST_F(HeadlessRun, WithThePlaceholderKeyNoAdRunsAndOnlyTheMissingKeyErrorIsWritten) {
    // No ads file is named, so the one in the content folder applies. The run lasts 240 frames, or
    // 4 s, and includes a game start, so ads that wrongly ran would have time to show up in the
    // counts.
    HostOptions options = Frames(240, "");
    options.inputFile = content / "input/press.json";
    options.adsReport = true;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    EXPECT_EQ(LinesWith("[MediationAdManager]").size(), 2u) << output;
    EXPECT_EQ(LinesWith("\terror\t").size(), 1u) << output;
    EXPECT_EQ(LinesWith("Banner").size(), 0u) << output;
    // The report carries the number of the last frame.
    EXPECT_TRUE(HasLine("240\tads\trevenue: $0.0000")) << output;
    EXPECT_EQ(LinesWith("\tads\tbanner: requests 0,").size(), 1u) << output;
}

TEST_F(HeadlessRun, WithAKeyTheBannerShowsAndTheReportCountsItButNoSecretIsWritten) {
    HostOptions options = Frames(120, "");
    options.adsConfigFile = WriteAdsConfig(dataDir, "sdk-key-secret");
    options.adsReport = true;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    EXPECT_NE(output.find("\tinfo\tBanner shown"), std::string::npos) << output;
    EXPECT_NE(output.find("\tinfo\tBanner loaded: SimulatedNetwork"), std::string::npos) << output;
    // One impression at 0.5 gives $0.5000. The 120 frames last 2 s, enough for the load latency of
    // 0.1 s but far short of the next refresh.
    EXPECT_TRUE(HasLine(
        "120\tads\tbanner: requests 1, fills 1, no fills 0, load errors 0, retries 0, shows 1, "
        "show failures 0, revenue $0.5000"))
        << output;
    // One search covers both the key and the banner's unit id, as each contains this word. The
    // analytics file is searched as well, since it is written apart from the captured output.
    EXPECT_EQ(output.find("secret"), std::string::npos) << output;
    std::ifstream analytics(dataDir / "analytics.jsonl");
    const std::string written(std::istreambuf_iterator<char>(analytics), {});
    EXPECT_EQ(written.find("secret"), std::string::npos) << written;
}

TEST_F(HeadlessRun, OnASimulatedIosTheTrackingAnswerComesBeforeTheAdsStart) {
    HostOptions options = Frames(30, "");
    options.platform = "ios:17.2";
    options.adsConfigFile = WriteAdsConfig(dataDir, "sdk-key-secret");
    ASSERT_EQ(Run(options), kExitOk) << errors;
    const std::size_t answer = output.find("Authorization Tracking Status : 3");
    const std::size_t ads = output.find("[MediationAdManager] Initializing Mediation SDK...");
    // Both positions must be real before they are compared: npos is the largest size_t, so a
    // missing ads line would otherwise pass as "later".
    ASSERT_NE(answer, std::string::npos) << output;
    ASSERT_NE(ads, std::string::npos) << output;
    EXPECT_LT(answer, ads);
    // Waiting for the tracking answer must neither block the game nor make it load the level
    // twice.
    EXPECT_EQ(LinesWith("GameEvents: InvokeLevelLoaded called").size(), 1u) << output;
}

TEST_F(HeadlessRun, FailedInterstitialLoadsAreRetriedAfterTheDoublingDelayOnGameTime) {
    const fs::path ads = dataDir / "failing-ads.json";
    // Every interstitial load fails at once, so the time between a failure and the next load is
    // the retry delay alone.
    std::ofstream(ads) << R"({"mediationSdkKey": "k", "simulator": {"initLatency": 0,
        "interstitial": {"failureRate": 1, "loadLatency": 0}}})";
    // 820 frames of 0.25 s make 205 s. The seven delays add up to 190 s, and an eighth of 64 s
    // would end at 254 s, so the run stops after 8 requests and 7 retries, as the report must say.
    HostOptions options = Frames(820, "");
    options.deltaSeconds = 0.25f;
    options.adsConfigFile = ads;
    options.adsReport = true;
    ASSERT_EQ(Run(options), kExitOk) << errors;
    // Frames of each failure and of the load that follows it; a frame is a quarter second.
    std::vector<int> failures;
    std::vector<int> loads;
    for (const auto& line : Lines()) {
        const int frame = std::atoi(line.c_str());
        if (line.find("[MediationAdManager] Interstitial failed to load: ") != std::string::npos)
            failures.push_back(frame);
        if (line.find("[MediationAdManager] Loading Interstitial...") != std::string::npos)
            loads.push_back(frame);
    }
    // The loop below reads failures up to index 6 and loads up to index 7, so shorter lists must
    // stop the test here.
    ASSERT_GE(failures.size(), 7u) << output;
    ASSERT_GE(loads.size(), 8u) << output;
    std::vector<float> delays;
    // loads[0] is the first attempt, so failure i is answered by load i + 1. A gap of 8 frames is
    // 2 s. Quarter seconds are exact in a float, so the delays can be compared with ==. They
    // double up to 64 s and then stay there.
    for (std::size_t i = 0; i < 7; ++i)
        delays.push_back(static_cast<float>(loads[i + 1] - failures[i]) * 0.25f);
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_NE(output.find("(Attempt: 7)"), std::string::npos);
    EXPECT_NE(output.find("\tads\tinterstitial: requests 8, fills 0, no fills 0, load errors 8, "
                          "retries 7,"),
              std::string::npos)
        << output;
}

TEST_F(HeadlessRun, TheStartUpSceneWritesItsFramedLinesInOrderAndLoadsTheGameSceneOnce) {
    HostOptions options = Frames(30, "");
    options.traceChannels = engine::Trace::Bit(engine::TraceChannel::Scene);
    ASSERT_EQ(Run(options), kExitOk) << errors;
    const std::string head = "[Class: VESK_ATTAuth_Manager] [Method: ";
    // This is the path for a platform other than iOS: no tracking question is asked and the SDK
    // goes straight from not initialized to activated. The full list is compared, so an extra or
    // reordered message fails too.
    const std::vector<std::string> expected = {
        head + "OnStart] | MESSAGE : The platform is not iOS. | SocialSdk.Init called...",
        head + "InitializeSocialSdk] | SocialSdk.IsInitialized : False",
        head + "InitializeSocialSdk] | Calling SocialSdk.Init...",
        head + "InitCallback] | SocialSdk.IsInitialized : True",
        head + "InitCallback] | ActivateSocialSdk called...",
        head + "ActivateSocialSdk] | Calling SocialSdk.ActivateApp...",
    };
    EXPECT_EQ(LinesWith(head), expected) << output;
    // Each message comes with one ruled line, so there must be as many rules as messages.
    EXPECT_EQ(LinesWith("\tinfo\t- - - - - - - - - - - - - - -").size(), expected.size());
    // The space after the 1 keeps scene numbers such as 10 from matching.
    EXPECT_EQ(LinesWith("trace\tscene: load scene 1 ").size(), 1u) << output;
}

TEST_F(HeadlessRun, TheGameStartOfALevelAsksForAnInterstitialUnderTheLevelAndCooldownRules) {
    struct Case {
        int storedLevel;  ///< CurrentLevel: 0 is level 1
        int pressFrame;   ///< a frame is a quarter second of game clock
        const char* line;
    };
    // The pressed frame sets the clock: 40 frames are 10 s and leave 20.0 s of a 30 s cooldown,
    // while 124 frames are 31 s and are past it. A stored level of 1 is shown as level 2, one
    // below the first level with ads; a stored 2 is level 3 and may show one.
    const Case cases[] = {
        {0, 124, "Game started - Level 1"},  // level 1 never asks
        {1, 124, "Interstitial not shown - first show level is 3, current level is 2"},
        {2, 40, "Interstitial not shown - cooldown active. Remaining: 20.0s"},
        {2, 124, "Interstitial shown"},
    };
    const fs::path ads = WriteAdsConfig(dataDir, "sdk-key-secret");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Rewritten for every case because all four runs share one data folder, and a run must not
        // start from the level of the case before it.
        std::ofstream(dataDir / "prefs.json") << R"({"CurrentLevel": )" << c.storedLevel << "}";
        const fs::path input = dataDir / "start.json";
        // A single touch at the middle of the screen's width starts the game; the rules under test
        // are applied at that moment.
        std::ofstream(input) << R"({"screen": [1080, 1920], "events": [{"frame": )" << c.pressFrame
                             << R"(, "finger": 0, "phase": "down", "x": 540, "y": 600}]})";
        // Eight more frames give 2 s after the press for the ad to be displayed and reported.
        HostOptions options = Frames(c.pressFrame + 8, "");
        options.deltaSeconds = 0.25f;
        options.adsConfigFile = ads;
        options.inputFile = input;
        options.adsReport = true;
        ASSERT_EQ(Run(options), kExitOk) << errors;
        EXPECT_EQ(LinesWith(std::string("\tinfo\t[MediationAdManager] ") + c.line).size(), 1u)
            << output;
        const bool shown = std::string(c.line) == "Interstitial shown";
        // Checks the network's own display message apart from the manager's decision, so the first
        // three cases also prove that nothing was displayed.
        EXPECT_EQ(LinesWith("[MediationAdManager] Interstitial displayed: SimulatedNetwork").size(),
                  shown ? 1u : 0u)
            << output;
    }
}

}  // namespace
}  // namespace app
