// Wobble engine — the scenes of the build, read from content/build.json.
#include "engine/data/ContentSceneSource.h"

#include <algorithm>

#include "engine/data/ContentLibrary.h"
#include "engine/data/DocumentParser.h"
#include "engine/data/JsonDocument.h"

namespace engine {

using data_detail::Json;

// Keeps the ordered list of scene paths read from a build file and uses a scene's position in it
// as its build index. LoadBuildFile has to succeed first; until then the list is empty and every
// index is out of range. Validating and building are passed on to the ContentLibrary, which is
// held by reference and must outlive this object. Paths are stored in normal form, which lets
// FindScene compare them as plain strings.
ContentSceneSource::ContentSceneSource(ContentLibrary& library) : _library(library) {}

bool ContentSceneSource::LoadBuildFile(LoadError& error, std::string_view buildFile,
                                       int minimumScenes) {
    // Cleared at the start so that a failed load leaves no scenes from an earlier file. The file
    // name is kept even then, because later index errors report it.
    _scenes.clear();
    _buildFile = std::string(buildFile);
    std::string text;
    std::string sizeError;
    if (!ReadTextFile(_library.Root() / _buildFile, text, &sizeError)) {
        error = {_buildFile, "",
                 sizeError.empty()
                     ? "cannot read the file: expected a build file listing the scenes"
                     : sizeError};
        return false;
    }
    Json json;
    if (!data_detail::ParseJson(text, _buildFile, json, error)) return false;
    if (!json.is_object() || !json.contains("scenes")) {
        error = {_buildFile, "", "expected an object with a \"scenes\" array"};
        return false;
    }
    if (!data_detail::CheckKnownKeys(json, _buildFile, "", "the build file", {"scenes"}, error))
        return false;
    const Json& scenes = json["scenes"];
    if (!scenes.is_array() || scenes.empty()) {
        error = {_buildFile, "/scenes", "expected a non-empty array of scene paths"};
        return false;
    }
    // Raising the minimum to 1 also keeps a negative argument from turning into a huge unsigned
    // number in the cast.
    if (scenes.size() < static_cast<std::size_t>(std::max(minimumScenes, 1))) {
        error = {_buildFile, "/scenes",
                 "expected at least " + std::to_string(minimumScenes) +
                     " scene paths (index 0 the start-up scene, index 1 the game scene), found " +
                     std::to_string(scenes.size())};
        return false;
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string path;
        // The type test must come first, as get would throw on a value that is not a string.
        if (!scenes[i].is_string() ||
            !data_detail::DocumentParser::NormalisePath(scenes[i].get<std::string>(), path)) {
            error = {_buildFile, JsonPointerAppend("/scenes", i),
                     "expected the content path of a scene file, such as \"scenes/game.json\""};
            return false;
        }
        paths.push_back(std::move(path));
    }
    // The list is taken over only when every path has passed, so it is never partly filled.
    _scenes = std::move(paths);
    return true;
}

// Stops at the first broken scene, whose error is the one reported. An empty list counts as valid.
bool ContentSceneSource::ValidateAll(LoadError& error) {
    for (const std::string& scene : _scenes)
        if (!_library.ValidateDocument(scene, error)) return false;
    return true;
}

bool ContentSceneSource::BuildScene(Engine& engine, int buildIndex, LoadError& error) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        error = {_buildFile, "/scenes",
                 "no scene at build index " + std::to_string(buildIndex) + " (expected 0 to " +
                     std::to_string(SceneCount() - 1) + ")"};
        return false;
    }
    // The null parent places the scene's roots at the top level.
    return _library.BuildDocument(engine, _scenes[static_cast<std::size_t>(buildIndex)], nullptr,
                                  error);
}

bool ContentSceneSource::ValidateScene(int buildIndex, LoadError& error) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        error = {_buildFile, "/scenes", "no scene at build index " + std::to_string(buildIndex)};
        return false;
    }
    return _library.ValidateDocument(_scenes[static_cast<std::size_t>(buildIndex)], error);
}

// Returns a reference into the list, so it must not be kept across another LoadBuildFile. The
// static empty string gives an invalid index something that outlives the call.
const std::string& ContentSceneSource::ScenePath(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= SceneCount()) return none;
    return _scenes[static_cast<std::size_t>(buildIndex)];
}

// Gives the lowest index when a scene is listed twice, and -1 both for an unlisted path and for
// one that cannot be normalised.
int ContentSceneSource::FindScene(std::string_view path) const {
    std::string normal;
    if (!data_detail::DocumentParser::NormalisePath(path, normal)) return -1;
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i] == normal) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
