// Wobble engine — the scenes of the build, read from content/build.json.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSource.h"

namespace engine {

class ContentLibrary;

/// Scenes by build index from a build file `{"scenes": ["scenes/startup.json", ...]}` (the
/// start-up scene at index 0, the game scene at index 1), built through a ContentLibrary.
class ContentSceneSource final : public SceneSource {
public:
    explicit ContentSceneSource(ContentLibrary& library);

    /// Reads the build file (a content path). A build with fewer than `minimumScenes` scenes is
    /// an error (the game needs its start-up and its game scene). On an error the scene list is
    /// left empty.
    [[nodiscard]] bool LoadBuildFile(LoadError& error, std::string_view buildFile = "build.json",
                                     int minimumScenes = 1);

    /// Validates every scene of the build and everything they place or reference (level
    /// templates included), so a broken file is found before the first frame.
    [[nodiscard]] bool ValidateAll(LoadError& error);

    int SceneCount() const override { return static_cast<int>(_scenes.size()); }
    bool BuildScene(Engine& engine, int buildIndex, LoadError& error) override;
    bool ValidateScene(int buildIndex, LoadError& error) override;

    /// Content path of the scene at `buildIndex`; empty when out of range.
    const std::string& ScenePath(int buildIndex) const override;
    /// Build index of the scene at content path `path`, or -1.
    int FindScene(std::string_view path) const;

private:
    ContentLibrary& _library;
    std::string _buildFile;
    std::vector<std::string> _scenes;
};

}  // namespace engine
