// The real wobble executable, fed hostile command lines and content: every case must end in
// exit 2 with one line naming the file (or option) and what was wrong, in bounded time and
// memory, without writing anywhere but its data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/reliability/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using wobble_tools::ChildOptions;
using wobble_tools::ChildResult;
using wobble_tools::RunChild;

/// A throw-away machine for one run: a copy of the content, a data folder, a home and a working
/// directory, and a file outside the content folder that links may point at.
struct Sandbox {
    // All the others lie under root, so one removal clears the sandbox and one walk of root sees
    // every change.
    fs::path root, content, data, home, cwd, outside;

    // The process id and the name keep sandboxes of parallel runs apart. Leftovers under the same
    // path are removed first, and root must exist before the copy, which creates only the last
    // folder of its target.
    explicit Sandbox(const std::string& name) {
        root = fs::temp_directory_path() /
               ("wobble-hostile-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        content = root / "content";
        data = root / "data";
        home = root / "home";
        cwd = root / "cwd";
        outside = root / "outside";
        fs::create_directories(root);
        fs::copy(fs::path(WOBBLE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        for (const fs::path& dir : {data, home, cwd, outside}) fs::create_directories(dir);
        // An intact copy, so when a link or path leads here the refusal must come from where the
        // file lies, not from what it holds.
        fs::copy_file(content / "templates/levels/level1.json", outside / "level1.json");
    }
    ~Sandbox() {
        // The error_code overloads keep cleanup from throwing out of the destructor.
        std::error_code ec;
        // One case takes the write permission away; without giving it back, files left in the data
        // folder could not be deleted.
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    void Write(const fs::path& file, const std::string& text) const {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    /// A sparse file of `bytes` bytes: costs no disk, reads as zeros.
    void Sparse(const fs::path& file, std::uintmax_t bytes) const {
        // resize_file needs an existing file, so an empty one is created and closed first.
        std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
        fs::resize_file(file, bytes);
    }
    void Replace(const fs::path& file, const std::string& from, const std::string& to) const {
        std::string text = wobble_tools::ReadWholeFile(file);
        // Only the first match is replaced. A missing text fails the test, as the case would
        // otherwise run on unchanged content; the ASSERT leaves just this helper, so the caller
        // still carries on.
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Write(file, text);
    }
    void Link(const fs::path& link, const fs::path& target) const {
        // create_symlink fails on an existing path, so the old file or whole folder goes first.
        // Whatever the link should lead to must therefore be copied out before this call.
        fs::remove_all(link);
        fs::create_symlink(target, link);
    }

    /// Every path outside the data folder with its size and time: what a run must not change.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
            // The data folder is left out along with all it holds, because a run may write there.
            if (it->path() == data) {
                it.disable_recursion_pending();
                continue;
            }
            std::error_code ec;
            // Does not follow links, so a link is recorded as a link, and replacing one by a file
            // shows as a change of type. Folders are recorded by type alone; only regular files
            // add size and time.
            const auto status = it->symlink_status(ec);
            std::string what = std::to_string(static_cast<int>(status.type()));
            if (fs::is_regular_file(status))
                what +=
                    " " + std::to_string(fs::file_size(it->path(), ec)) + " " +
                    std::to_string(fs::last_write_time(it->path(), ec).time_since_epoch().count());
            files[it->path().string()] = what;
        }
        return files;
    }

    // The extra arguments follow the defaults, so a case that repeats an option such as --frames
    // or --data-dir counts on the later value being the one reported. The working directory and
    // home lie inside the sandbox but outside the data folder, so stray writes there show up in
    // Snapshot.
    ChildResult Run(const std::vector<std::string>& extra) const {
        std::vector<std::string> args{"--headless",     "--frames",   "3",
                                      "--scene",        "1",          "--content",
                                      content.string(), "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildOptions options;
        options.workingDir = cwd;
        options.outputDir = root;
        options.timeoutSeconds = 60;
        options.environment = {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "xdg").string(),
                               "SDL_VIDEODRIVER=offscreen"};
        return RunChild(WOBBLE_EXE, args, options);
    }
};

// Nested(3) gives "[[[]]]": the brackets balance, so depth is the only thing to object to.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// One row of the table: setup spoils a fresh sandbox, args are added to the default command line,
// and expect says how the run must complain. The name only labels failures and skips.
struct HostileCase {
    const char* name;
    std::function<void(const Sandbox&)> setup;
    /// Arguments after the defaults; "{root}", "{content}", "{data}" stand for the sandbox's.
    std::vector<std::string> args;
    /// Parts the one error line must hold, in order: the file or option, then what was wrong.
    std::vector<std::string> expect;
    // Set where the fault rests on permission bits, which do not hold root back.
    bool needsNonRoot = false;
};

// Replaces every occurrence, searching from the start again after each one, so a path must not
// contain its own placeholder or the loop would not end. With root at /tmp/box,
// "{root}/script.json" becomes "/tmp/box/script.json".
std::string Expand(std::string text, const Sandbox& box) {
    const std::pair<const char*, fs::path> names[] = {
        {"{root}", box.root}, {"{content}", box.content}, {"{data}", box.data}};
    for (const auto& [key, value] : names)
        for (std::size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, std::string_view(key).size(), value.string());
    return text;
}

// 100 * 1048576 = 104857600, the byte count the error lines must quote, and well over the limit of
// 16777216.
const std::uintmax_t kHundredMegabytes = std::uintmax_t{100} << 20;

std::vector<HostileCase> Cases() {
    const auto none = [](const Sandbox&) {};
    // The setups capture this by value because they run after this function has returned.
    const std::string level = "templates/levels/level1.json";
    return {
        // The command line.
        {"dt zero", none, {"--dt", "0"}, {"--dt", "between 0 and 1", "'0'"}},
        {"dt negative", none, {"--dt", "-0.5"}, {"--dt", "'-0.5'"}},
        {"dt not a number", none, {"--dt", "nan"}, {"--dt", "'nan'"}},
        {"dt infinite", none, {"--dt", "inf"}, {"--dt", "'inf'"}},
        {"dt huge", none, {"--dt", "1e30"}, {"--dt", "'1e30'"}},
        {"dt beyond a float", none, {"--dt", "1e400"}, {"--dt", "'1e400'"}},
        {"frames negative", none, {"--frames", "-1"}, {"--frames", "'-1'"}},
        {"frames huge", none, {"--frames", "99999999999999999999"}, {"--frames", "'9999"}},
        {"frames above the limit", none, {"--frames", "100000001"}, {"--frames", "'100000001'"}},
        {"frames not a number", none, {"--frames", "ten"}, {"--frames", "'ten'"}},
        {"frames fractional", none, {"--frames", "1.5"}, {"--frames", "'1.5'"}},
        {"seed beyond 64 bits", none, {"--seed", "99999999999999999999999"}, {"--seed"}},
        // The data folder.
        {"data folder is a file",
         [](const Sandbox& b) {
             // The folder has to go before a plain file can take its name.
             fs::remove_all(b.data);
             b.Write(b.data, "not a folder");
         },
         {},
         {"{data}", "the data folder is not a folder"}},
        {"data folder without its parent",
         none,
         {"--data-dir", "{root}/no/such/data"},
         {"{root}/no/such/data", "parent", "is not an existing folder"}},
        {"read-only data folder",
         [](const Sandbox& b) {
             // Replaces the permissions outright, leaving no write bit for anyone.
             fs::permissions(b.data, fs::perms::owner_read | fs::perms::owner_exec);
         },
         {},
         {"{data}", "not writable"},
         true},
        // Content that leaves its folder.
        {"level linked outside the content folder",
         [level](const Sandbox& b) { b.Link(b.content / level, b.outside / "level1.json"); },
         {},
         {level, "leads outside the content folder through a symbolic link"}},
        {"template folder linked outside the content folder",
         [](const Sandbox& b) {
             // Copied before linking, since Link deletes the original folder.
             fs::copy(b.content / "templates", b.outside / "templates",
                      fs::copy_options::recursive);
             b.Link(b.content / "templates", b.outside / "templates");
         },
         {},
         {"leads outside the content folder through a symbolic link"}},
        {"build file linked outside the content folder",
         [](const Sandbox& b) {
             fs::copy_file(b.content / "build.json", b.outside / "build.json");
             b.Link(b.content / "build.json", b.outside / "build.json");
         },
         {},
         {"build.json", "leads outside the content folder"}},
        {"input settings linked outside the content folder",
         [](const Sandbox& b) {
             fs::copy_file(b.content / "config/input.json", b.outside / "input.json");
             b.Link(b.content / "config/input.json", b.outside / "input.json");
         },
         {},
         {"config/input.json", "leads outside the content folder"}},
        {"scene path climbing out",
         none,
         {"--scene", "../outside/level1.json"},
         {"../outside/level1.json", "expected a path inside the content folder"}},
        {"template path climbing out",
         [](const Sandbox& b) {
             // From the content folder, "templates/.." leads back to it and the next ".." to root,
             // so the path reaches the real outside/level1.json. The file exists, so the refusal
             // must be about its place, and it must name levels.json, which holds the path.
             b.Replace(b.content / "levels.json", "templates/levels/level1.json",
                       "templates/../../outside/level1.json");
         },
         {},
         {"levels.json", "inside the content folder"}},
        // Files far too large to be content.
        {"level of 100 MB",
         [level](const Sandbox& b) { b.Sparse(b.content / level, kHundredMegabytes); },
         {},
         {level, "104857600 bytes", "at most 16777216"}},
        {"build file of 100 MB",
         [](const Sandbox& b) { b.Sparse(b.content / "build.json", kHundredMegabytes); },
         {},
         {"build.json", "104857600 bytes"}},
        {"layer table of 100 MB",
         [](const Sandbox& b) { b.Sparse(b.content / "layers.json", kHundredMegabytes); },
         {},
         {"layers.json", "104857600 bytes"}},
        {"app configuration of 100 MB",
         [](const Sandbox& b) { b.Sparse(b.content / "config/app.json", kHundredMegabytes); },
         {},
         {"config/app.json", "104857600 bytes"}},
        {"input script of 100 MB",
         [](const Sandbox& b) { b.Sparse(b.root / "script.json", kHundredMegabytes); },
         {"--input", "{root}/script.json"},
         {"script.json", "104857600 bytes"}},
        // Nesting far past the parser's limit.
        {"game scene nested 100000 deep",
         [](const Sandbox& b) { b.Write(b.content / "scenes/game.json", Nested(100000)); },
         {},
         {"scenes/game.json", "nesting too deep", "at most 64"}},
        {"build file nested 100000 deep",
         [](const Sandbox& b) { b.Write(b.content / "build.json", Nested(100000)); },
         {},
         {"build.json", "nesting too deep"}},
        {"input settings nested 100000 deep",
         [](const Sandbox& b) { b.Write(b.content / "config/input.json", Nested(100000)); },
         {},
         {"config/input.json", "nesting too deep"}},
        {"input script nested 100000 deep",
         [](const Sandbox& b) { b.Write(b.root / "script.json", Nested(100000)); },
         {"--input", "{root}/script.json"},
         {"script.json", "nesting too deep"}},
        // Text that is not UTF-8, and numbers beyond their field.
        {"level with a name that is not UTF-8",
         [level](const Sandbox& b) {
             // The bytes 0xFF and 0xFE never occur in UTF-8.
             b.Replace(b.content / level, "\"Level1\"", "\"Level\xff\xfe\"");
         },
         {},
         {level, "line"}},
        {"input script with a key that is not UTF-8",
         [](const Sandbox& b) {
             // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it.
             b.Write(b.root / "script.json", "{\"screen\": [1080, 1920], \"ev\xc3\x28\": []}");
         },
         {"--input", "{root}/script.json"},
         {"script.json"}},
        {"font size beyond its range",
         [](const Sandbox& b) {
             b.Replace(b.content / "templates/track/enemy.json", "\"_fontSize\": 56",
                       "\"_fontSize\": 100000");
         },
         {},
         {"templates/track/enemy.json", "_fontSize", "100000"}},
    };
}

TEST(HostileHostInput, EachEndsInExitTwoNamingTheFileAndTheFaultInBoundedTimeAndMemory) {
    // The yardstick for memory: the same run on intact content.
    long baselineKb = 0;
    {
        // Its own block, so this sandbox is deleted before the cases start.
        Sandbox box("baseline");
        const ChildResult ok = box.Run({});
        // Intact content has to run to a clean end, or exit 2 in the cases would prove nothing
        // about their faults.
        ASSERT_EQ(ok.exitCode, 0) << ok.err;
        // The cases may exceed this by 65536 KiB. A 100 MB file held in memory would take 102400
        // KiB and break that bound.
        baselineKb = ok.peakRssKb;
    }
    int index = 0;
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            // Root writes through any permission bits, so the folder is not read-only to it.
            std::printf("  skipped \"%s\": running as root, which ignores permission bits\n",
                        c.name);
            continue;
        }
        // The index names the folder because case names contain spaces; a skipped case uses up no
        // number.
        Sandbox box(std::to_string(index++));
        c.setup(box);
        // Taken after setup, so the damage done on purpose does not count as a change made by the
        // run.
        const auto before = box.Snapshot();
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(Expand(a, box));
        const ChildResult result = box.Run(args);

        EXPECT_FALSE(result.timedOut);
        // A crash would end the child by a signal, which must not pass for an orderly refusal.
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        // Only the first line is judged; without a newline, find gives npos and substr keeps the
        // whole text.
        const std::string line = result.err.substr(0, result.err.find('\n'));
        EXPECT_EQ(line.rfind("wobble: ", 0), 0u) << result.err;
        // Moves past each part found, so parts must appear in order without overlapping: for "dt
        // zero", the '0' has to follow "between 0 and 1". A missing part leaves it in place, and
        // the remaining parts are still looked for.
        std::size_t from = 0;
        for (const std::string& part : c.expect) {
            const std::string wanted = Expand(part, box);
            const std::size_t at = line.find(wanted, from);
            EXPECT_NE(at, std::string::npos) << "\"" << wanted << "\" in: " << line;
            if (at != std::string::npos) from = at + wanted.size();
        }
        // Reading a 100 MB file, or a tree 100000 deep, would show here.
        EXPECT_LT(result.peakRssKb, baselineKb + 64 * 1024) << "baseline " << baselineKb << " KiB";
        EXPECT_EQ(box.Snapshot(), before) << "the run changed files outside its data folder";
        EXPECT_EQ(result.out.find("\tinfo\t"), std::string::npos) << "no frame ran";
    }
}

}  // namespace
