// File storage: JSON save and load, local text reads, URL reads against a local server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/AppConfig.h"
#include "framework/io/FileSystem.h"
#include "framework/utility/HSBColor.h"
#include "framework/utility/MatrixId.h"
#include "framework/utility/SerializableVector3.h"
#include "tests/framework/io/LocalHttpServer.h"

namespace tz::vesk::framework::io::testing {

enum class Mood : int { Calm = 0, Angry = 3 };

struct Checkpoint {
    std::string name;
    utility::SerializableVector3 position;
    std::optional<int> bonus;

    bool operator==(const Checkpoint&) const = default;
    static constexpr auto SerializedFields() {
        return std::tuple{Field("name", &Checkpoint::name),
                          Field("position", &Checkpoint::position),
                          Field("bonus", &Checkpoint::bonus)};
    }
};

struct SaveGame {
    int level = 0;
    float speed = 0.0f;
    bool tutorialDone = false;
    Mood mood = Mood::Calm;
    std::string player;
    std::vector<Checkpoint> checkpoints;
    std::map<std::string, int> counters;
    utility::MatrixId cell;
    utility::HSBColor tint;

    bool operator==(const SaveGame& other) const {
        return level == other.level && speed == other.speed && tutorialDone == other.tutorialDone &&
               mood == other.mood && player == other.player && checkpoints == other.checkpoints &&
               counters == other.counters && cell == other.cell && tint == other.tint;
    }
    static constexpr auto SerializedFields() {
        return std::tuple{Field("level", &SaveGame::level),
                          Field("speed", &SaveGame::speed),
                          Field("tutorialDone", &SaveGame::tutorialDone),
                          Field("mood", &SaveGame::mood),
                          Field("player", &SaveGame::player),
                          Field("checkpoints", &SaveGame::checkpoints),
                          Field("counters", &SaveGame::counters),
                          Field("cell", &SaveGame::cell),
                          Field("tint", &SaveGame::tint)};
    }
};

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

SaveGame Sample() {
    SaveGame game;
    game.level = 12;
    game.speed = 0.1f;
    game.tutorialDone = true;
    game.mood = Mood::Angry;
    game.player = "Jöns \"the\" Blob";
    game.checkpoints = {{"start", {0.0f, 1.5f, -2.0f}, std::nullopt}, {"bridge", {4, 5, 6}, 250}};
    game.counters = {{"diamonds", 40}, {"deaths", 3}};
    game.cell = utility::MatrixId(2, 3);
    game.tint = utility::HSBColor(0.5f, 0.25f, 1.0f, 0.75f);
    return game;
}

class FileStorage : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("wobble-fs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(FileStorage, SaveCreatesFoldersAndWritesCompactJsonWithoutAByteOrderMark) {
    const fs::path file = root / "nested" / "deeper" / "save.json";
    FileSystem::Save(file.string(), Sample());
    const std::string text = ReadBytes(file);
    EXPECT_EQ(
        text,
        R"({"level":12,"speed":0.1,"tutorialDone":true,"mood":3,"player":"Jöns \"the\" Blob",)"
        R"("checkpoints":[{"name":"start","position":{"x":0.0,"y":1.5,"z":-2.0},"bonus":null},)"
        R"({"name":"bridge","position":{"x":4.0,"y":5.0,"z":6.0},"bonus":250}],)"
        R"("counters":{"deaths":3,"diamonds":40},"cell":{"RowId":2,"ColId":3},)"
        R"("tint":{"h":0.5,"s":0.25,"b":1.0,"a":0.75}})");

    FileSystem::Save(file.string(), 5);  // replaces the file
    EXPECT_EQ(ReadBytes(file), "5");
}

TEST_F(FileStorage, SaveThenLoadGivesBackEveryField) {
    const std::string file = (root / "save.json").string();
    FileSystem::Save(file, Sample());
    EXPECT_EQ(FileSystem::Load<SaveGame>(file), Sample());

    const config::AppConfig app{"Wobble", "tz.vesk.wobble", "tz.vesk.wobble.ios", 1, 2, 3, 4, 5};
    FileSystem::Save(file, app);
    EXPECT_EQ(FileSystem::Load<config::AppConfig>(file), app);
}

TEST_F(FileStorage, LoadReadsWhatItCanAndReportsWhereTheShapeIsWrong) {
    fs::create_directories(root);
    const fs::path file = root / "in.json";

    WriteBytes(file, "");
    EXPECT_EQ(FileSystem::Load<SaveGame>(file.string()), SaveGame{});
    EXPECT_EQ(FileSystem::Load<int>(file.string()), 0);

    // Unknown members are ignored, missing ones keep their defaults; a BOM is honoured.
    WriteBytes(file, "\xEF\xBB\xBF{\"level\":4,\"extra\":[1,2],\"cell\":{\"ColId\":9}}");
    SaveGame partial = FileSystem::Load<SaveGame>(file.string());
    EXPECT_EQ(partial.level, 4);
    EXPECT_EQ(partial.cell, utility::MatrixId(0, 9));
    EXPECT_EQ(partial.player, "");

    const struct {
        std::string text;
        const char* where;
    } bad[] = {
        {R"({"level":"twelve"})", "/level: expected an integer"},
        {R"({"checkpoints":[{"name":"a"},{"name":7}]})", "/checkpoints/1/name: expected a string"},
        {R"({"level":1.5})", "/level: expected an integer"},
        {R"({"level":99999999999})", "/level: expected an integer in range"},
        {R"([1,2])", "/: expected an object"},
        {R"({"level":)", "invalid JSON at line 1, column 10: expected a well-formed JSON document"},
        {R"({"level":1e400})", "number out of range at line 1, column 10"},
        {R"({"level":1e300})", "/level: expected an integer in range"},
        {R"({"checkpoints":)" + std::string(5000, '[') + "}",
         "nesting too deep at line 1, column 79: expected at most 64 nested arrays and objects"},
    };
    for (const auto& c : bad) {
        WriteBytes(file, c.text);
        try {
            FileSystem::Load<SaveGame>(file.string());
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}

TEST_F(FileStorage, FileErrorsReachTheCaller) {
    EXPECT_THROW(FileSystem::ReadAllText((root / "missing.txt").string()), fs::filesystem_error);
    EXPECT_THROW(FileSystem::Load<SaveGame>((root / "missing.json").string()),
                 fs::filesystem_error);
    fs::create_directories(root / "taken");
    EXPECT_THROW(FileSystem::Save((root / "taken").string(), 1), fs::filesystem_error);
}

TEST_F(FileStorage, LocalTextTakesItsEncodingFromTheByteOrderMark) {
    fs::create_directories(root);
    const std::string expected = "hé ✓ 😀";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain UTF-8", expected},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + expected},
        {"UTF-16 LE", std::string("\xFF\xFE"
                                  "h\0\xE9\0 \0\x13\x27 \0\x3D\xD8\x00\xDE",
                                  16)},
        {"UTF-16 BE", std::string("\xFE\xFF\0h\0\xE9\0 \x27\x13\0 \xD8\x3D\xDE\x00", 16)},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0h\0\0\0\xE9\0\0\0 \0\0\0\x13\x27\0\0 \0\0\0"
                                  "\x00\xF6\x01\x00",
                                  28)},
    };
    for (const auto& c : cases) {
        const fs::path file = root / "text.txt";
        WriteBytes(file, c.bytes);
        EXPECT_EQ(FileSystem::ReadAllText(file.string()), expected) << c.name;
    }
}

TEST(FileStorageUrls, UrlsAreFetchedWithRedirectsOnlyToHttp) {
    LocalHttpServer server([](const std::string& path) -> HttpReply {
        if (path == "/save.json") return {200, R"({"level":3,"player":"web"})", ""};
        if (path == "/moved") return {302, "", "/save.json"};
        if (path == "/to-ftp") return {302, "", "ftp://127.0.0.1/secret"};
        return {404, "nothing here", ""};
    });

    const SaveGame loaded = FileSystem::Load<SaveGame>(server.Url("/save.json"));
    EXPECT_EQ(loaded.level, 3);
    EXPECT_EQ(loaded.player, "web");
    EXPECT_EQ(FileSystem::ReadAllText(server.Url("/moved")), R"({"level":3,"player":"web"})");

    const auto failure = [](const std::string& url) -> std::string {
        try {
            FileSystem::ReadAllText(url);
        } catch (const WebRequestError& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(failure(server.Url("/missing")),
              "Web request for " + server.Url("/missing") + " failed: HTTP status 404");
    EXPECT_NE(failure(server.Url("/to-ftp")).find("curl error"), std::string::npos);

    // Credentials and queries never reach the message.
    const std::string secret =
        "http://agent:hunter2@127.0.0.1:" + std::to_string(server.Port()) + "/missing?token=abc123";
    const std::string message = failure(secret);
    EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    EXPECT_EQ(message.find("abc123"), std::string::npos) << message;
    EXPECT_NE(message.find("HTTP status 404"), std::string::npos) << message;
}

TEST(FileStorageUrls, AServerSlowerThanTheTimeoutTimesOut) {
    // The server does answer, in 3 s: only a timeout of 300 ms taking effect makes this fail,
    // with no clock read here. (libcurl keeps its own time; there is none to inject.)
    HttpReply slow{200, "late", ""};
    slow.answerAfter = std::chrono::seconds(3);
    LocalHttpServer server([&](const std::string&) { return slow; });
    try {
        const std::string text = FileSystem::ReadAllText(
            server.Url("/slow"), UrlReadOptions{std::chrono::milliseconds(300)});
        ADD_FAILURE() << "no timeout; read '" << text << "'";
    } catch (const WebRequestError& error) {
        EXPECT_NE(std::string(error.what()).find("curl error 28"), std::string::npos)
            << error.what();
        EXPECT_EQ(error.Url(), server.Url("/slow"));
    }
    EXPECT_EQ(UrlReadOptions{}.timeout, std::chrono::seconds(10));
}

TEST(FileStorageUrls, PathsWithASchemeNeverTouchTheLocalFileSystem) {
    const fs::path file = fs::temp_directory_path() / "wobble-fs-url.txt";
    WriteBytes(file, "through the request");
    EXPECT_EQ(FileSystem::ReadAllText("file://" + file.string()), "through the request");
    // jar: is no protocol the request accepts, so the file is not read by any other way.
    EXPECT_THROW(FileSystem::ReadAllText("jar:file://" + file.string() + "!/assets/x.json"),
                 WebRequestError);
    fs::remove(file);
}

TEST(FileStorageUrls, RedactedLocation) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/data/save.json", "/data/save.json"},
        {"https://example.org/a/b.json", "https://example.org/a/b.json"},
        {"https://user:pw@example.org/a?sig=1#top", "https://***@example.org/a?***"},
        {"jar:file:///app.apk!/assets/a.json", "jar:file:///app.apk!/assets/a.json"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSystem::RedactedLocation(c.in), c.out);
}

}  // namespace
}  // namespace tz::vesk::framework::io::testing
