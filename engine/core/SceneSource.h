// Wobble engine — where scenes come from when the engine loads one by build index.
#pragma once

#include <string>

namespace engine {

class Engine;

/// Outcome of building a scene or template: empty on success, else what went wrong, naming the
/// file, the JSON pointer and what was expected.
struct LoadError {
    std::string file;
    std::string pointer;
    std::string message;

    /// "file: pointer: message", the form the command line prints.
    std::string ToString() const;
};

/// Builds the objects of the scene at a build index into the engine. Implemented by the data
/// layer (scene files listed in the build file); tests can supply their own.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int SceneCount() const = 0;
    /// Creates the scene's objects (they get OnCreate as they are made active). Returns false
    /// and fills `error` when the scene cannot be built; nothing is created then.
    virtual bool BuildScene(Engine& engine, int buildIndex, LoadError& error) = 0;
    /// Checks that the scene can be built, creating nothing. The engine asks before it tears
    /// the current scene down, so a broken scene never leaves the game with none.
    virtual bool ValidateScene(int /*buildIndex*/, LoadError& /*error*/) { return true; }
    /// The scene's file (for logs and the scene trace); empty when the source has no files.
    virtual const std::string& ScenePath(int buildIndex) const;
};

}  // namespace engine
