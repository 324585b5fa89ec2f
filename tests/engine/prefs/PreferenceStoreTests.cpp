/*
 * Exercises the integer preference store against real files: what a save writes, what a later load
 * gives back, and what happens to files that cannot be parsed or written. The file tests usually
 * change one store, save it, then open a second store on the same path, so the values checked come
 * from disk and not from memory. Timed saving is driven by times passed in or by engine ticks, so
 * nothing sleeps. The remaining tests cover the choice of data folder from the environment and the
 * exact text of a saved file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceSaver.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::testing {
namespace {

TEST_F(PrefsFixture, ValuesSurviveASaveAndAReload) {
    {
        PreferenceStore store(file);
        store.SetInt("CurrentLevel", 7);
        store.SetInt("Min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("Max", std::numeric_limits<std::int32_t>::max());
        // Set and deleted before the first save, so the key must not reach the file at all.
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    PreferenceStore reloaded(file);
    EXPECT_EQ(reloaded.GetInt("CurrentLevel"), 7);
    EXPECT_EQ(reloaded.GetInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reloaded.GetInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(reloaded.HasKey("Gone"));
    EXPECT_FALSE(reloaded.IsDirty());
    EXPECT_EQ(Files(), std::vector<fs::path>{file});  // no temporary left behind
}

// The text is on one line with no closing newline, unlike what a save writes, so loading must not
// depend on the writer's own layout.
TEST_F(PrefsFixture, AHandWrittenFileIsRead) {
    Write(file, R"({"CurrentLevel": 7, "Sound": 1})");
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 7);
    EXPECT_EQ(store.GetInt("Sound"), 1);
}

TEST(PreferenceStore, AbsentKeysReadAsTheDefaultAndPresentOnesAsStored) {
    PreferenceStore store;
    store.SetInt("Zero", 0);
    store.SetInt("Five", 5);
    struct Case {
        const char* key;
        std::optional<std::int32_t> defaultValue;
        std::int32_t expected;
    };
    // Presence decides, not the value: "Zero" holds 0 and is asked for with default 1, yet reads
    // 0. "Missing" with no default given reads 0 as well, so only HasKey tells the two apart.
    const Case cases[] = {
        {"Missing", std::nullopt, 0}, {"Missing", 1, 1}, {"Missing", -3, -3}, {"Zero", 1, 0},
        {"Five", std::nullopt, 5},    {"Five", 9, 5},
    };
    for (const Case& c : cases) {
        const std::int32_t value =
            c.defaultValue ? store.GetInt(c.key, *c.defaultValue) : store.GetInt(c.key);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    EXPECT_TRUE(store.HasKey("Zero"));
    EXPECT_FALSE(store.HasKey("Missing"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Five"));
    EXPECT_TRUE(store.Save());  // memory-only: nothing to write, still a success
}

TEST(PreferenceStore, OnlyARealChangeMakesTheStoreDirty) {
    PreferenceStore store;
    store.SetInt("A", 1);
    // A store without a path still clears its dirty flag on saving, which gives the two no-op
    // calls below a clean state to start from.
    ASSERT_TRUE(store.Save());
    store.SetInt("A", 1);
    store.DeleteKey("Missing");
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("A", 2);
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PrefsFixture, AMissingFileIsAnEmptyStoreWithoutWarningAndSavingMakesTheFolder) {
    ScopedLogCapture log;
    // Neither "deeper" nor "wobble" exists yet. Opening the store must tolerate that quietly, and
    // the save has to create both.
    const fs::path nested = folder / "deeper" / "wobble" / "prefs.json";
    PreferenceStore store(nested);
    EXPECT_TRUE(store.Values().empty());
    EXPECT_TRUE(log.Entries().empty());
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(nested).GetInt("Level"), 3);
}

TEST_F(PrefsFixture, AnUnreadableFileIsKeptAsideUnderANewNameAndTheStoreStartsEmpty) {
    // Besides broken syntax, this lists valid JSON of the wrong shape: an array at the top, and
    // values that are not 32-bit integers. 2147483648 is one above the largest and -2147483649 one
    // below the smallest, so either would wrap if it were narrowed unchecked.
    const char* garbage[] = {
        "this is not json",
        "",
        "[1, 2, 3]",
        R"({"CurrentLevel": 1.5})",
        R"({"CurrentLevel": "7"})",
        R"({"CurrentLevel": true})",
        R"({"CurrentLevel": 2147483648})",
        R"({"CurrentLevel": -2147483649})",
        R"({"CurrentLevel": {"nested": 1}})",
    };
    for (const char* text : garbage) {
        // Each text starts in an empty folder, since the checks below rely on the kept file being
        // the only one there.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(file, text);
        ScopedLogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(store.Values().empty()) << text;

        // The original bytes are still on disk, under the name the warning gives.
        std::vector<fs::path> files = Files();
        // One file, not two: the unreadable file was moved to its new name, so nothing is left at
        // the original path.
        ASSERT_EQ(files.size(), 1u) << text;
        const fs::path aside = files[0];
        // rfind with position 0 can match only at the start, which makes this a test of the
        // prefix; the rest of the name varies.
        EXPECT_EQ(aside.filename().string().rfind("prefs.json.corrupt-", 0), 0u) << aside;
        EXPECT_EQ(Read(aside), text);
        ASSERT_EQ(log.Entries().size(), 1u) << text;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Entries()[0].message.find(aside.string()), std::string::npos)
            << log.Entries()[0].message;

        // Saving afterwards writes a new file beside it and leaves the kept one alone.
        store.SetInt("CurrentLevel", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(Read(aside), text);
        EXPECT_EQ(PreferenceStore(file).GetInt("CurrentLevel"), 2);
    }
}

TEST_F(PrefsFixture, TwoCorruptFilesInOneSecondKeepBoth) {
    Write(file, "first");
    { PreferenceStore store(file); }
    // Opening the first store moved its file away, so this creates prefs.json afresh for the
    // second store to set aside.
    Write(file, "second");
    { PreferenceStore store(file); }
    std::vector<std::string> kept;
    for (const fs::path& path : Files()) kept.push_back(Read(path));
    // Sorted by content, so the check does not depend on how the two kept files are named or
    // listed.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsFixture, SaveIfDueWritesAChangedStoreAtMostOnceASecond) {
    PreferenceStore store(file);
    store.SaveIfDue(0.0);
    EXPECT_FALSE(fs::exists(file));  // nothing changed, nothing written

    store.SetInt("A", 1);
    store.SaveIfDue(10.0);
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1);

    store.SetInt("A", 2);
    // The last write was at 10.0, so 10.5 and 10.99 come too early and the change stays pending.
    // At 11.0 exactly one second has passed, which is enough.
    store.SaveIfDue(10.5);
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1);
    EXPECT_TRUE(store.IsDirty());
    store.SaveIfDue(10.99);
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1);
    store.SaveIfDue(11.0);
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 2);
    EXPECT_FALSE(store.IsDirty());
}

/// Lowers the limit of open files to those open now, for its lifetime.
class FileLimit {
public:
    FileLimit() {
        ::getrlimit(RLIMIT_NOFILE, &_saved);
        // dup returns the lowest free descriptor, so every number below it is in use. If 0 to 6
        // are open it gives 7, and a limit of 7 allows only descriptors 0 to 6, so the next open
        // fails. Files already open keep working.
        const int next = ::dup(0);
        ::close(next);
        rlimit lowered = _saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        lowered.rlim_cur = static_cast<rlim_t>(next);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &_saved); }
    // A copy would put the old limit back when it was destroyed, while the original was still
    // meant to hold it down.
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;

private:
    rlimit _saved{};
};

TEST_F(PrefsFixture, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    {
        PreferenceStore store(file);
        store.SetInt("A", 1);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = Read(file);
    ScopedLogCapture log;
    PreferenceStore store(file);
    store.SetInt("A", 2);
    {
        // No file can be opened, so the temporary file cannot be made.
        FileLimit noMoreFiles;
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
    }
    // The limit had to be lifted first, because reading the file back needs a descriptor too.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(Read(file), before);
    ASSERT_EQ(log.Entries().size(), 1u);  // one warning, not one per attempt
    EXPECT_NE(log.Entries()[0].message.find("could not save"), std::string::npos);

    // The failed attempts kept the change in memory and the store dirty, so the same store
    // succeeds as soon as files can be opened.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 2);
    EXPECT_EQ(Files(), std::vector<fs::path>{file});
}

TEST_F(PrefsFixture, AStaleTemporaryFromACrashedSaveIsReplaced) {
    Write(file.string() + ".tmp", "{\"half");
    PreferenceStore store(file);
    store.SetInt("A", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Files(), std::vector<fs::path>{file});
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 4);
}

TEST_F(PrefsFixture, TheSaverWritesAtTheEndOfAFrameAndAtOnceOnPauseAndQuit) {
    // Declared before the engine, so it is destroyed after the engine and the saver that works on
    // it.
    PreferenceStore store(file);
    Engine engine;
    engine.AddSystem(std::make_unique<PreferenceSaver>(store));

    store.SetInt("A", 1);
    engine.Tick(0.1f);
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1);

    store.SetInt("A", 2);
    engine.Tick(0.1f);  // within the second: not yet
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 1);
    // Pausing writes at once, although the second since the last write has not passed.
    engine.NotifyApplicationPause(true);
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 2);

    store.SetInt("A", 3);
    engine.NotifyApplicationPause(false);
    // Resuming does not write: the 3 set just before it stays in memory until the quit.
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 2);
    engine.NotifyApplicationQuit();
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 3);
}

TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToTheHomeFolder) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string, because the setenv calls below may invalidate the pointer getenv
    // returned.
    const std::optional<std::string> xdg =
        savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const char* savedHome = std::getenv("HOME");
    const std::optional<std::string> home =
        savedHome ? std::optional<std::string>(savedHome) : std::nullopt;

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DefaultDataFolder(), fs::path("/data/xdg/wobble"));
    ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    // A relative XDG_DATA_HOME is ignored as if it were unset, so the folder under HOME is used.
    EXPECT_EQ(DefaultDataFolder(), fs::path("/home/player/.local/share/wobble"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultDataFolder(), fs::path("/home/player/.local/share/wobble"));

    // XDG_DATA_HOME is already unset here and needs work only if it had a value. HOME still holds
    // the test's path, so it must be either restored or removed.
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home)
        ::setenv("HOME", home->c_str(), 1);
    else
        ::unsetenv("HOME");
}

// The file's text is laid out as the JSON writer lays it out, whichever way it is written.
TEST_F(PrefsFixture, TheSavedTextIsTheJsonWritersLayout) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> values;
        const char* text;
    };
    // "TotalCoin" is set first but written last, as keys come out sorted and not in the order they
    // were set.
    const Case cases[] = {
        {"empty", {}, "{}\n"},
        {"keys in order",
         {{"TotalCoin", -7},
          {"CurrentLevel", 3},
          {"Min", std::numeric_limits<std::int32_t>::min()}},
         "{\n  \"CurrentLevel\": 3,\n  \"Min\": -2147483648,\n  \"TotalCoin\": -7\n}\n"},
        {"a key the writer escapes",
         {{"a\"b", 1}, {"c", 2}},
         "{\n  \"a\\\"b\": 1,\n  \"c\": 2\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the store would load the previous case's keys and write them out again with
        // its own.
        fs::remove(file);
        PreferenceStore store(file);
        for (const auto& [key, value] : c.values) store.SetInt(key, value);
        // In the empty case nothing was set, yet an explicit save still has to create the file,
        // holding "{}" and a newline.
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(Read(file), c.text);
    }
}

TEST_F(PrefsFixture, ManyKeysSetForTheFirstTimeAreAllKept) {
    {
        PreferenceStore store(file);
        for (int i = 0; i < 20; ++i)
            store.SetInt("a key long enough to need its own memory " + std::to_string(i), i);
        ASSERT_TRUE(store.Save());
        fs::remove_all(folder);  // a save after the folder went makes it again
        store.SetInt("Later", 1);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reloaded(file);
    // The 20 numbered keys plus "Later" make 21. The first file was deleted with its folder, so
    // the second save could only take the 20 from memory.
    EXPECT_EQ(reloaded.Values().size(), 21u) << "the second save wrote the whole store";
    EXPECT_EQ(reloaded.GetInt("a key long enough to need its own memory 19"), 19);
    EXPECT_EQ(reloaded.GetInt("Later"), 1);
}

}  // namespace
}  // namespace engine::testing
