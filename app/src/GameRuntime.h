// Everything a running game needs besides its window: the engine, its content, its services.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/src/HostOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"

namespace engine {
struct Application;
class ContentLibrary;
class ContentSceneSource;
class LayerTable;
class PreferenceStore;
class Analytics;
class Haptics;
class AdMediation;
class AdNetwork;
class AdSimulation;
class DeferredCalls;
class SocialSdk;
class TrackingConsent;
struct AdBuildSettings;
struct Platform;
}  // namespace engine

namespace app {

/// Owns the engine and the services the game reaches through the locator, in the order they
/// must be torn down. The headless host and the window host both start the game through it, so
/// the two run the same frames and log the same lines.
class GameRuntime {
public:
    explicit GameRuntime(const HostOptions& options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Reads and validates the content (build file, every scene and template it reaches),
    /// opens the data folder. False with the reason when the run cannot start.
    bool Prepare(std::string& error);
    /// Builds the first scene (the one --scene names, else build index 0).
    bool LoadFirstScene(std::string& error);

    engine::Engine& Engine() { return *_engine; }
    /// The time steps of a recorded input script (--input), frame 1 first; empty otherwise.
    const std::vector<float>& ScriptSteps() const { return _scriptSteps; }
    const std::filesystem::path& ContentDir() const { return _contentDir; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    /// The simulated ad network (its report, its screen); null before Prepare.
    engine::AdSimulation* AdSimulation() const { return _adSimulation.get(); }

    /// Ends the run the way a quitting application does: systems hear of it, the store saves.
    void Shutdown();

private:
    bool PrepareAdsAndStartUpServices(std::string& error);
    /// Refuses files read by name that a link takes outside the content folder, or too large.
    bool CheckContentFiles(std::string& error) const;
    /// Refuses a data folder that is a file, is not writable, or (named on the command line)
    /// has no parent folder.
    bool CheckDataFolder(std::string& error) const;

    HostOptions _options;
    std::filesystem::path _contentDir;
    std::filesystem::path _dataDir;
    std::unique_ptr<engine::Application> _application;
    std::unique_ptr<engine::LayerTable> _layers;
    std::unique_ptr<engine::PreferenceStore> _prefs;
    std::unique_ptr<engine::Analytics> _analytics;
    std::unique_ptr<engine::Haptics> _haptics;
    std::unique_ptr<engine::Platform> _platform;
    std::unique_ptr<engine::AdBuildSettings> _adBuild;
    std::unique_ptr<engine::DeferredCalls> _serviceCalls;
    std::unique_ptr<engine::AdSimulation> _adSimulation;
    std::unique_ptr<engine::AdMediation> _adMediation;
    std::unique_ptr<engine::AdNetwork> _adNetwork;
    std::unique_ptr<engine::SocialSdk> _social;
    std::unique_ptr<engine::TrackingConsent> _consent;
    std::unique_ptr<engine::ContentLibrary> _content;
    std::unique_ptr<engine::ContentSceneSource> _scenes;
    std::unique_ptr<engine::Engine> _engine;
    std::vector<float> _scriptSteps;
    bool _shutDown = false;
    bool _windowed = false;  ///< a window host supplies its own render and audio back ends
};

/// Registers every component type of the engine, the framework and the game (idempotent).
void RegisterAllTypes();

}  // namespace app
