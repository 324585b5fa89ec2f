// A fresh data folder per test of the preference store.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine::testing {

namespace fs = std::filesystem;

/// A fresh folder per test, removed afterwards.
struct PrefsFixture : ::testing::Test {
    PrefsFixture() {
        folder = fs::temp_directory_path() /
                 ("wobble-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id and test name may have left, so each
        // test starts empty. A missing folder is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "prefs.json";
    }
    ~PrefsFixture() override { fs::remove_all(folder); }

    void Write(const fs::path& path, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text has left
        // its buffer when Write returns. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        // A missing file reads as an empty string, the same as an empty one.
        text << in.rdbuf();
        return text.str();
    }
    /// The names of the folder's files.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        // Folders count as well as files.
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path());
        // The iterator's order is unspecified, so sorting lets tests index the result.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path folder;
    fs::path file;
};

}  // namespace engine::testing
