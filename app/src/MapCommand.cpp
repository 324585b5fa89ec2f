/*
 * Draws a level from straight above into an image file. RunMap turns its argument into a template
 * path, optionally lets the bot play the level, then prepares a runtime and reads the level's
 * layout for its spline. The spline's extent decides the picture's height and the camera's
 * distance. MapDocument writes a small scene from these, which is stored in the content library as
 * "map.json", built into the engine and rendered through a hidden window for a few frames.
 */
#include "app/src/MapCommand.h"

#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/glm.hpp>

#include "app/src/BotCommand.h"
#include "app/src/GameRuntime.h"
#include "app/src/LevelLayout.h"
#include "app/src/LevelListFile.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Canvas.h"

#ifndef WOBBLE_DEFAULT_CONTENT_DIR
// Used only when the build does not define the folder itself.
#define WOBBLE_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

namespace fs = std::filesystem;

/// The document the map is drawn from: the level placed at the origin with its own camera off,
/// a camera high above looking straight down, and the bot's line as a trail of markers.
std::string MapDocument(const std::string& levelPath, const glm::vec3& center, float height,
                        float fieldOfView, const std::vector<glm::vec3>& line) {
    // Each marker starts with its own comma, so the text can follow the camera object directly and
    // an empty line leaves the JSON valid.
    std::string markers;
    for (const glm::vec3& p : line)
        markers += fmt::format(
            ",\n  {{\"name\": \"BotLine\", \"transform\": {{\"position\": [{:g}, {:g}, {:g}], "
            "\"scale\": [0.35, 0.06, 0.35]}}, \"components\": [{{\"type\": \"MeshRenderer\", "
            "\"fields\": {{\"_mesh\": \"Box\", \"_materials\": [\"Track\"], "
            "\"_colorProperties\": [\"_Color\"], \"_colorValues\": [\"#FF2D55FF\"]}}}}]}}",
            p.x, p.y + 0.12f, p.z);
    // Doubled braces are literal braces to fmt. The clip planes sit at half and twice the camera
    // height: a height of 100 draws depths from 50 to 200. RunMap adds the road's full drop to
    // that height, which keeps the lowest point of the road within the far plane.
    return fmt::format(
        "{{\"objects\": [\n"
        "  {{\"template\": \"{}\", \"overrides\": [{{\"path\": \"CameraRig/Main Camera\", "
        "\"active\": false}}]}},\n"
        "  {{\"name\": \"MapCamera\", \"transform\": {{\"position\": [{:g}, {:g}, {:g}], "
        "\"rotation\": [90, 0, 0]}}, \"components\": [{{\"type\": \"Camera\", \"fields\": "
        "{{\"_fieldOfView\": {:g}, \"_nearClipPlane\": {:g}, \"_farClipPlane\": {:g}, "
        "\"_backgroundColor\": \"#8CCBF2FF\"}}}}]}}{}\n]}}\n",
        levelPath, center.x, center.y + height, center.z, fieldOfView, height * 0.5f, height * 2.0f,
        markers);
}

// The end pointer check rejects trailing text: "1024px" stops at the "p" and fails. The width may
// already be overwritten when this returns false, so the caller must not go on with it.
bool ParseWidth(const std::string& text, int& width) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), width);
    return ec == std::errc{} && ptr == text.data() + text.size() && width >= 64 && width <= 8192;
}

}  // namespace

int RunMap(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    (void)out;
    std::string level;
    fs::path outFile;
    fs::path contentDir;
    int width = 1024;
    bool withBot = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty next argument counts as missing, so the option then falls through to the error
        // branch below.
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        if (arg == "--out" && hasValue) {
            outFile = args[++i];
        } else if (arg == "--width" && hasValue) {
            if (!ParseWidth(args[++i], width)) {
                std::fprintf(err, "wobble map: --width expects pixels from 64 to 8192, not '%s'\n",
                             args[i].c_str());
                return 2;
            }
        } else if (arg == "--content" && hasValue) {
            contentDir = args[++i];
        } else if (arg == "--bot") {
            // The first argument without leading dashes is the level; a second one is reported as
            // an error.
            withBot = true;
        } else if (arg.rfind("--", 0) != 0 && level.empty()) {
            level = arg;
        } else {
            std::fprintf(err, "wobble map: unknown option or missing value '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (level.empty() || outFile.empty()) {
        std::fputs("usage: wobble map LEVEL --out FILE.png [--width PX] [--bot] [--content DIR]\n",
                   err);
        return 2;
    }
    // LEVEL is a level number of the game's list or a level template's content path.
    int number = 0;
    {
        auto [ptr, ec] = std::from_chars(level.data(), level.data() + level.size(), number);
        // Only a text that is a number to its last character counts as one: "3" gives 3, while
        // "3.json" goes back to 0 and is treated as a path.
        if (ec != std::errc{} || ptr != level.data() + level.size()) number = 0;
    }
    // PlayLevel takes a list number, so a template path is not enough for the bot.
    if (withBot && number <= 0) {
        std::fputs("wobble map: --bot needs the level's number\n", err);
        return 2;
    }
    std::string levelPath = level;
    if (number > 0) {
        std::vector<ListedLevel> levels;
        std::string listError;
        bool listed = false;
        {
            const QuietLog quiet;
            listed = ReadLevelList(
                contentDir.empty() ? fs::path(WOBBLE_DEFAULT_CONTENT_DIR) : contentDir, levels,
                listError);
        }
        if (!listed) {
            std::fprintf(err, "wobble map: %s\n", listError.c_str());
            return 2;
        }
        // Numbers count from 1, so level 1 is entry 0 and the highest valid number equals the
        // list's size.
        if (static_cast<std::size_t>(number) > levels.size()) {
            std::fprintf(err, "wobble map: there are %zu levels, not %d\n", levels.size(), number);
            return 2;
        }
        levelPath = levels[static_cast<std::size_t>(number) - 1].path;
        if (levelPath.empty()) {
            std::fprintf(err, "wobble map: level %d of %s names no template\n", number,
                         kLevelListPath);
            return 2;
        }
    }

    // Pairs of distance along the spline and offset across it. They become world positions only
    // later, once the layout has supplied the spline.
    std::vector<std::pair<float, float>> botLine;
    if (withBot) {
        BotOptions bot;
        bot.contentDir = contentDir;
        BotRun run;
        {
            const QuietLog quiet;
            run = PlayLevel(bot, number);
        }
        if (!run.error.empty()) {
            std::fprintf(err, "wobble map: level %d: %s\n", number, run.error.c_str());
            return 2;
        }
        botLine = run.line;
    }

    HostOptions host;
    host.contentDir = contentDir;
    std::error_code ec;
    // The process id gives map runs that overlap in time separate data folders.
    host.dataDir = fs::temp_directory_path() / ("wobble-map-" + std::to_string(::getpid()));
    GameRuntime runtime(host);
    std::string error;
    if (!runtime.Prepare(error)) {
        std::fprintf(err, "wobble: %s\n", error.c_str());
        return 2;
    }
    engine::Engine& engine = runtime.Engine();
    auto* content = engine::Services::Get<engine::ContentLibrary>();
    engine::LoadError loadError;
    if (!content->ValidateDocument(levelPath, loadError)) {
        std::fprintf(err, "wobble: %s\n", loadError.ToString().c_str());
        return 2;
    }
    const engine::SceneObject* prefab = content->LoadTemplate(engine, levelPath, loadError);
    // Stands in when no layer table is registered, since ReadLevelLayout takes a reference.
    static const engine::LayerTable noLayers;
    const auto* layers = engine::Services::Get<engine::LayerTable>();
    const LevelLayout layout =
        prefab ? ReadLevelLayout(*prefab, layers ? *layers : noLayers) : LevelLayout{};
    if (!layout.spline) {
        std::fprintf(err, "wobble map: %s is not a level (no Level with a spline)\n",
                     levelPath.c_str());
        return 2;
    }
    // The road's extent from above, with its width around it.
    glm::vec3 lo(1e30f), hi(-1e30f);
    // The bounds start inverted, so the first sample replaces both. The curve is measured at 201
    // points, ends included, and the margin added afterwards also absorbs what it does between
    // them.
    for (int i = 0; i <= 200; ++i) {
        const glm::vec3 p = layout.spline->PositionAt(static_cast<float>(i) / 200.0f);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo -= glm::vec3(6.0f, 0.0f, 6.0f);
    hi += glm::vec3(6.0f, 0.0f, 6.0f);
    const glm::vec3 center = (lo + hi) * 0.5f;
    const float spanX = hi.x - lo.x;
    const float spanZ = hi.z - lo.z;
    // The picture keeps the road's proportions: 1024 pixels for a span of 20 by 100 give a height
    // of 5120. The margin makes spanX at least 12, so the division is never by zero.
    const int height = std::clamp(static_cast<int>(std::lround(width * spanZ / spanX)), 64, 8192);
    // A narrow view from far above draws nearly as a plan does.
    constexpr float kFieldOfView = 12.0f;
    const float tanHalf = std::tan(glm::radians(kFieldOfView * 0.5f));
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Takes the larger of the distances needed to fit the length and the width, which differ once
    // the height was clamped. A span of 20 by 400 at width 1024 is clamped to 8192, an aspect of
    // 0.125; the length then needs about 1903 and the width about 761, so 1903 wins. The road's
    // height difference is added on top.
    const float distance =
        std::max(spanZ * 0.5f / tanHalf, spanX * 0.5f / (tanHalf * aspect)) + (hi.y - lo.y);
    std::vector<glm::vec3> line;
    for (const auto& [s, x] : botLine) {
        const engine::SplineSample sample =
            layout.spline->Evaluate(layout.spline->DistanceToFraction(s));
        line.push_back(engine::Spline::OffsetPosition(sample, {x, 0.0f}));
    }
    // The document exists only as text under this name, and BuildDocument below must use the same
    // one. The centre's y is the road's highest point, so the camera distance counts from there.
    content->SetDocumentText("map.json", MapDocument(levelPath, glm::vec3(center.x, hi.y, center.z),
                                                     distance, kFieldOfView, line));

    WindowOptions window;
    window.width = width;
    window.height = height;
    window.frames = 3;
    window.screenshot = outFile;
    window.allowOffscreen = true;
    window.hidden = true;
    // A fixed time step without pacing makes the three frames independent of the machine's speed,
    // and ignoring focus loss keeps a window nobody sees from pausing.
    window.fixedDelta = 1.0f / 60.0f;
    window.paceFrames = false;
    window.pauseOnFocusLoss = false;
    window.audio = false;
    window.planView = true;
    WindowHost windowHost(window);
    if (const int code = windowHost.Open(engine, error); code != kWindowOk) {
        std::fprintf(err, "wobble map: %s\n", error.c_str());
        return 2;
    }
    if (!content->BuildDocument(engine, "map.json", nullptr, loadError)) {
        windowHost.Close();
        std::fprintf(err, "wobble: %s\n", loadError.ToString().c_str());
        return 2;
    }
    // The screens over the level (its play button) are not part of the road.
    for (engine::Canvas* canvas : engine.FindObjectsOfType<engine::Canvas>())
        canvas->Owner().SetActive(false);
    // The result is held until the cleanup is done, so a failed run is cleaned up too. The error
    // code passed to remove_all keeps a folder that cannot be deleted from throwing or changing
    // the exit code.
    const int code = windowHost.Run();
    runtime.Shutdown();
    windowHost.Close();
    fs::remove_all(host.dataDir, ec);
    return code == kWindowOk ? 0 : 1;
}

}  // namespace app
