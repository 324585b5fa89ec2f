#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::testing {
namespace {

using namespace std::chrono_literals;

/// The same fresh folder, under a name of its own for these tests.
class AtomicFile : public PrefsFixture {};

/// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(AtomicFile, OpeningRemovesOnlyTemporariesNoRunningSaveCanOwn) {
    const std::string dead = std::to_string(EndedProcess());
    const std::string self = std::to_string(::getpid());
    const std::string alive = std::to_string(::getppid());  // whoever started the tests
    const std::string random = "0123456789abcdef";
    struct Case {
        std::string name;
        bool removed;
        bool old = false;  ///< last written eleven minutes ago
    };
    const std::vector<Case> cases = {
        {"prefs.json.tmp-" + dead + "-3-" + random, true},         // its process crashed
        {"prefs.json.tmp-" + self + "-1-" + random, true},         // an earlier process with our id
        {"prefs.json.tmp", true},                                  // the earlier version's name
        {"prefs.json.tmp-" + alive + "-7-" + random, false},       // may be mid-save right now
        {"prefs.json.tmp-" + alive + "-8-" + random, true, true},  // its id went elsewhere since
        // Not ours: other files, other names, other shapes.
        {"prefs.json", false},
        {"prefs.json.corrupt-20260101-000000", false},
        {"other.json.tmp-" + dead + "-3-" + random, false},
        {"prefs.json.tmp-" + dead + "-3-0123", false},
        {"prefs.json.tmp-" + dead + "-3-" + random + "0", false},
        {"prefs.json.tmp-" + dead + "-3-0123456789ABCDEF", false},
        {"prefs.json.tmp-x-3-" + random, false},
        {"prefs.json.tmp-" + dead + "--" + random, false},
        {"prefs.json.tmp-old", false, true},
    };
    std::set<std::string> kept;
    for (const Case& c : cases) {
        std::ofstream(folder / c.name) << (c.name == "prefs.json" ? "{\"A\": 1}" : "{\"ha");
        if (c.old) fs::last_write_time(folder / c.name, fs::file_time_type::clock::now() - 11min);
        if (!c.removed) kept.insert(c.name);
    }

    ScopedLogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PreferenceStore: removed prefs.json.tmp-" + dead +
                                                 "-3-" + random + ", left by an interrupted save"));
    EXPECT_EQ(log.Entries().size(), 4u);
}

TEST_F(AtomicFile, SavesLeaveNothingButTheFileAndReplaceItWhole) {
    std::string error;
    for (std::uint64_t save = 1; save <= 3; ++save) {
        const std::string text = "{\"save\": " + std::to_string(save) + "}\n";
        ASSERT_TRUE(ReplaceFileAtomically(file, text, save, error)) << error;
        EXPECT_EQ(Read(file), text);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"prefs.json"});
}

TEST_F(AtomicFile, AFailedRenameRemovesItsTemporary) {
    // A folder in the file's place cannot be renamed over.
    fs::create_directories(file / "inside");
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(file, "{}\n", 1, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Names(), std::set<std::string>{"prefs.json"});
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

/// Two processes saving the same file as fast as they can while this one reads it: every read
/// finds a whole file, and every save succeeds.
TEST_F(AtomicFile, TwoProcessesSavingOneFileNeverShowAReaderAPartialFile) {
    const auto writer = [&](const std::string& key) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        // The child: the real store, with enough keys that a write takes a while.
        PreferenceStore store(file);
        for (int i = 0; i < 200; ++i) store.SetInt(key + "Filler" + std::to_string(i), i);
        int failures = 0;
        const auto end = std::chrono::steady_clock::now() + 1500ms;
        for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
            store.SetInt(key, i);
            if (!store.Save()) ++failures;
        }
        ::_exit(failures == 0 ? 0 : 1);
    };
    const pid_t first = writer("First");
    const pid_t second = writer("Second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    int reads = 0;
    std::vector<std::string> bad;
    const auto stop = std::chrono::steady_clock::now() + 10s;  // the writers end after 1.5 s
    int running = 2;
    int failedWriters = 0;
    while (running > 0 && std::chrono::steady_clock::now() < stop) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            const std::string text = Read(file);
            ++reads;
            const bool whole = text.size() > 2 && text.front() == '{' &&
                               text.compare(text.size() - 2, 2, "}\n") == 0;
            if (!whole && bad.size() < 5) bad.push_back(text.substr(0, 80));
        }
        int status = 0;
        for (const pid_t child : {first, second}) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                --running;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWriters;
            }
        }
    }
    ASSERT_EQ(running, 0) << "the writers did not end";
    EXPECT_EQ(failedWriters, 0) << "a save failed";
    EXPECT_TRUE(bad.empty()) << bad.size() << " partial reads, the first: \"" << bad.front()
                             << "\"";
    EXPECT_GT(reads, 10);
    EXPECT_EQ(Names(), std::set<std::string>{"prefs.json"});
    ScopedLogCapture log;
    PreferenceStore after(file);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(after.HasKey("First") || after.HasKey("Second"));
}

}  // namespace
}  // namespace engine::testing
