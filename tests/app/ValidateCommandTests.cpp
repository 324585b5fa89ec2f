/*
 * Runs the content checker inside the test process and holds its report, text and exit code,
 * against what the given content should yield. Validate captures one call's two output streams and
 * its code. The shipped content must pass with nothing printed. The other checks mostly work on a
 * scratch copy that BrokenCopies makes before each of its tests and deletes afterwards: tables of
 * cases spoil one thing at a time and state the complete output expected.
 */
#include "app/src/ValidateCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ReadAll.h"

namespace app {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;

struct Result {
    int code = 0;
    std::string out;
    std::string err;
};

// Hands RunValidate two temporary files in place of stdout and stderr. They are read after the
// call has returned, and ReadAll's rewind lets the same streams go from writing to reading;
// closing them deletes them.
Result Validate(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Result result;
    result.code = RunValidate(args, out, err);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return result;
}

fs::path ShippedContent() {
    return fs::path(WOBBLE_SOURCE_DIR) / "content";
}

// With no file named after the folder, the checker goes through the folder itself, so a change to
// the shipped content that earns a line fails here.
TEST(ValidateCommand, TheShippedContentIsClean) {
    const Result result = Validate({"--content", ShippedContent().string()});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.code, 0);
}

/// A small level that passes every check; each case breaks one thing in a copy of it.
const char* const kLevel = R"({"objects": [
 {"name": "Fixture",
  "components": [{"type": "Level", "fields": {"levelSpline": {"ref": "spline"},
    "playerFollower": {"ref": "player"}, "splineCameraFollower": {"ref": "cameraRig"}}}],
  "children": [
   {"id": "spline", "name": "Spline", "components": [{"type": "Spline", "fields": {"_points": [[0, 0, 0], [0, 0, 50], [0, 0, 120]]}}]},
   {"template": "templates/player/player.json", "id": "player", "name": "Player", "overrides": [{"type": "SplineFollower", "fields": {"_spline": {"ref": "spline"}}}, {"type": "SimpleSplinePlayer", "fields": {"_spline": {"ref": "spline"}}}]},
   {"template": "templates/player/camera_rig.json", "id": "cameraRig", "name": "CameraRig", "overrides": [{"type": "SplineFollower", "fields": {"_spline": {"ref": "spline"}}}, {"type": "SplineCameraFollower", "fields": {"splinePlayer": {"ref": "player"}}}]},
   {"template": "templates/track/growth_ribbon.json", "name": "Growth", "overrides": [{"type": "SplineStrip", "fields": {"_spline": {"ref": "spline"}, "_from": 4, "_to": 20, "_width": 7}}]},
   {"template": "templates/track/grinder.json", "name": "Grinder", "components": [{"type": "SplinePlacement", "fields": {"_spline": {"ref": "spline"}, "_distance": 30, "_offset": [-1.7, 0]}}]},
   {"template": "templates/track/diamond.json", "name": "Diamond", "components": [{"type": "SplinePlacement", "fields": {"_spline": {"ref": "spline"}, "_distance": 40, "_offset": [1.5, 0]}}]},
   {"template": "templates/track/finish_row.json", "name": "FinishRow", "components": [{"type": "SplinePlacement", "fields": {"_spline": {"ref": "spline"}, "_distance": 70, "_offset": [0, 0]}}]}
  ]}
]})";

// Copies the full content for each test, since a level names its templates by paths under the
// content folder and these must resolve for the broken file too.
class BrokenCopies : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wobble-validate-" + std::to_string(::getpid()));
        // Without overwrite options fs::copy reports an error on a file that is already there, so
        // a folder left by an earlier process with the same id has to go first.
        fs::remove_all(dir);
        fs::copy(ShippedContent(), dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    Result ValidateLevel(const std::string& text) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Validate reads it. Opening truncates, so each case replaces the one
        // before.
        std::ofstream(dir / "templates/levels/fixture.json") << text;
        return Validate({"--content", dir.string(), "templates/levels/fixture.json"});
    }
    // Changes the first match only. A pattern that is not found fails the test, so a case cannot
    // quietly run on unbroken text after kLevel or the shipped list is reworded.
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    fs::path dir;
};

// Baseline for the cases below: the untouched fixture yields no line, so a line in a case comes
// from its one replacement.
TEST_F(BrokenCopies, TheFixtureIsClean) {
    const Result result = ValidateLevel(kLevel);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.code, 0);
}

TEST_F(BrokenCopies, EachFaultGivesExactlyItsLineAndExit2) {
    // A report line is the file, a tab, a JSON pointer to the spot, a tab and the message. Pointer
    // indices count from 0: in kLevel the ribbon is child 3, the grinder 4, the diamond 5 and the
    // finish row 6.
    const std::string file = "templates/levels/fixture.json\t";
    const std::string grinder = R"("_distance": 30, "_offset": [-1.7, 0])";
    const std::string diamond = R"("_distance": 40, "_offset": [1.5, 0])";
    // The whole component list is swapped out, as the short form's along block takes over placing
    // the diamonds.
    const std::string diamondPlacement =
        R"("components": [{"type": "SplinePlacement", "fields": {"_spline": {"ref": "spline"}, "_distance": 40, "_offset": [1.5, 0]}}])";
    // Starts with the comma after the diamond's entry, so removing this text leaves valid JSON.
    const std::string finishRow =
        R"(,
   {"template": "templates/track/finish_row.json", "name": "FinishRow", "components": [{"type": "SplinePlacement", "fields": {"_spline": {"ref": "spline"}, "_distance": 70, "_offset": [0, 0]}}]})";
    struct Case {
        const char* what;
        std::string from, to, line;
    };
    // The numbers follow from kLevel. Its spline is 50 + 70 = 120 long; the finish row reaches
    // from 0.2 before its distance to 31.7 past it, so 70 fits (69.8 to 101.7) and 100 does not.
    // The grinder reaches 1.2 to each side: at offset -1.7 it covers -2.9 to -0.5, at -3.5 it
    // passes -4. The short form from 26 to 34 every 4 puts copies at 26, 30 and 34, and the second
    // meets the grinder. The added AudioSource precedes SplinePlacement, hence components/0.
    const std::vector<Case> cases = {
        {"unknown template", "track/grinder.json", "track/grindr.json",
         file + "/objects/0/children/4/template\tmissing file \"templates/track/grindr.json\" "
                "(expected an existing file under the content folder)\n"},
        {"overlapping objects", diamond, R"("_distance": 30.5, "_offset": [-1.2, 0])",
         file + "/objects/0/children/5\tDiamond overlaps Grinder (/objects/0/children/4)\n"},
        {"missing finish row", finishRow, "",
         file + "/objects/0\tthe level has no finish row (place "
                "templates/track/finish_row.json along its spline)\n"},
        {"finish row past the end", R"("_distance": 70, "_offset": [0, 0])",
         R"("_distance": 100, "_offset": [0, 0])",
         file + "/objects/0/children/6\tthe finish row spans 99.8 to 131.7 along the spline, "
                "which is 120 long: it cannot be reached whole\n"},
        {"bad layer", R"("name": "Diamond",)", R"("name": "Diamond", "layer": "Nowhere",)",
         file + "/objects/0/children/5/layer\tunknown layer \"Nowhere\" (expected a layer name "
                "from layers.json or a number from 0 to 31)\n"},
        {"wrong field type", diamond, R"("_distance": "40", "_offset": [1.5, 0])",
         file + "/objects/0/children/5/components/0/fields/_distance\texpected a number for "
                "field \"_distance\" of SplinePlacement, found a string\n"},
        {"object off the road", grinder, R"("_distance": 30, "_offset": [-3.5, 0])",
         file + "/objects/0/children/4\tGrinder is off the road: it spans offsets -4.7 to "
                "-2.3, the road -4 to 4\n"},
        {"strip off the road", R"("_to": 20, "_width": 7)", R"("_to": 20, "_width": 9)",
         file + "/objects/0/children/3\tGrowth is off the road: it spans offsets -4.5 to 4.5, "
                "the road -4 to 4\n"},
        // A run of diamonds in the short form: the copy that overlaps is named, at its entry.
        {"short form: a copy overlaps", diamondPlacement,
         R"("along": {"spline": "spline", "from": 26, "to": 34, "every": 4, "offset": -1.5})",
         file + "/objects/0/children/5\tDiamond2 overlaps Grinder (/objects/0/children/4)\n"},
        {"short form: no spacing", diamondPlacement,
         R"("along": {"spline": "spline", "from": 26, "to": 34, "every": 0})",
         file + "/objects/0/children/5/along/every\texpected a spacing above 0\n"},
        {"unknown clip", R"("name": "Diamond", "components": [)",
         R"("name": "Diamond", "components": [{"type": "AudioSource", "fields": {"_clip": "chime"}}, )",
         file + "/objects/0/children/5/components/0/fields/_clip\tunknown clip \"chime\": no "
                "sound folder holds chime.wav (expected one of collect, diamond, explosion, "
                "hammer, music_loop, press, success)\n"},
    };
    for (const Case& c : cases) {
        const Result result = ValidateLevel(Replace(kLevel, c.from, c.to));
        EXPECT_EQ(result.out, c.line) << c.what;
        EXPECT_EQ(result.code, 2) << c.what;
    }
}

TEST_F(BrokenCopies, TheLevelListNamesEveryLevelOnce) {
    std::string shipped;
    {
        std::ifstream in(ShippedContent() / "levels.json");
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string file = "levels.json\t";
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    // Depends on the shipped list: level12 is its twelfth entry, so child 11, and no level13 may
    // exist. A repeated level is reported at the later entry, named by its place from 1 (level 3)
    // while the pointer counts from 0 (children/2).
    const std::vector<Case> cases = {
        {"missing template",
         Replace(shipped, "templates/levels/level12.json", "templates/levels/level13.json"),
         file + "/objects/0/children/11/components/0/fields/_level/file\tmissing file "
                "\"templates/levels/level13.json\" (expected an existing file under the content "
                "folder)\n"},
        {"a level twice",
         Replace(shipped, "templates/levels/level3.json", "templates/levels/level1.json"),
         file + "/objects/0/children/2\tlevel 3 (\"Little Ones\") plays "
                "templates/levels/level1.json again, as level 1 does (/objects/0/children/0)\n"},
        {"not a level",
         Replace(shipped, "templates/levels/level2.json", "templates/track/diamond.json"),
         file + "/objects/0/children/1\ttemplates/track/diamond.json is not a level: its root "
                "has no Level\n"},
        {"empty list",
         R"({"objects": [{"name": "Levels", "components": [{"type": "LevelList"}]}]})",
         file + "/objects/0\tthe level list is empty (expected at least one child with a "
                "LevelEntry naming a level template)\n"},
        {"not a list", R"({"objects": [{"name": "Levels"}]})",
         file + "/objects/0\texpected a LevelList on the root: the level list names the levels "
                "in playing order, one child with a LevelEntry each\n"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "levels.json") << c.text;
        const Result result = Validate({"--content", dir.string(), "levels.json"});
        EXPECT_EQ(result.out, c.line) << c.what;
        EXPECT_EQ(result.code, 2) << c.what;
    }
}

// One run over the folder must report both files, so a bad one does not end the check. The
// patterns stop at the tab after the pointer, leaving the wording of the messages free.
TEST_F(BrokenCopies, InputScriptsAndConfigurationFilesAreCheckedByTheirOwnLoaders) {
    std::ofstream(dir / "input/bad.json")
        << R"({"screen": [1080, 1920], "events": [{"frame": 0}]})";
    std::ofstream(dir / "config/input.json") << R"({"mouseAxisSensitivity": "fast"})";
    const Result result = Validate({"--content", dir.string()});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.out.find("config/input.json\t/mouseAxisSensitivity\t"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("input/bad.json\t/events/0/frame\t"), std::string::npos)
        << result.out;
}

// A missing file is a report line with an empty pointer, hence two tabs in a row; a missing
// content folder is announced on err instead.
TEST(ValidateCommand, AMissingFileOrFolderIsAFault) {
    EXPECT_EQ(
        Validate({"--content", ShippedContent().string(), "templates/levels/nowhere.json"}).out,
        "templates/levels/nowhere.json\t\tno such file under the content folder\n");
    const Result result = Validate({"--content", "/nonexistent-wobble"});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("the content folder does not exist"), std::string::npos);
}

}  // namespace
}  // namespace app
