/*
 * Brings a game run up step by step and takes it down again. Prepare checks the content and data
 * folders, then creates the settings, systems and services, publishing the services through
 * engine::Services as raw pointers to objects this class owns. LoadFirstScene works on the content
 * library and scene source that Prepare leaves behind, so it must come second. A step that fails
 * puts the reason in `error`, returns false and leaves what exists so far to the destructor. The
 * quit notice goes out once, whether the host asks for it or destruction does.
 */
#include "app/src/GameRuntime.h"

#include <unistd.h>

#include <charconv>

#include "app/src/AdPause.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/TextFile.h"
#include "engine/core/Trace.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/ContentSceneSource.h"
#include "engine/data/LayerTable.h"
#include "engine/deform/DeformSystem.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceSaver.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AdSimulation.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/DesktopAdMediation.h"
#include "engine/services/DesktopAdNetwork.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/DesktopSocialSdk.h"
#include "engine/services/DesktopTrackingConsent.h"
#include "engine/services/TrackingConsent.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "framework/config/AppConfig.h"

#ifndef WOBBLE_SOUND_DIR
// Used when the build does not define the macro. The path is relative, so it is resolved against
// the working directory.
#define WOBBLE_SOUND_DIR "content/sounds"
#endif
#ifndef WOBBLE_DEFAULT_CONTENT_DIR
#define WOBBLE_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

// A given seed of 0 still counts as given, since the option is tested for presence and not for its
// value. Without one the engine keeps its default, the same value the ad simulation falls back to.
engine::EngineSettings SettingsFor(const HostOptions& options) {
    engine::EngineSettings settings;
    if (options.seed) settings.randomSeed = *options.seed;
    return settings;
}

}  // namespace

// The engine exists from here on, before Prepare, so a host can attach its frame log first and
// catch the messages of start-up. No content is read yet.
GameRuntime::GameRuntime(const HostOptions& options)
    : _options(options), _engine(std::make_unique<engine::Engine>(SettingsFor(options))) {
    RegisterAllTypes();
}

// Quit is announced while every service is still published. The pointers are withdrawn in the body
// because the members that own them are destroyed right after it, which would leave the locator
// pointing at dead objects.
GameRuntime::~GameRuntime() {
    Shutdown();
    // The engine goes first: its components may still reach the services while they die.
    _engine.reset();
    engine::Services::Withdraw(_content.get());
    engine::Services::Withdraw(_prefs.get());
    engine::Services::Withdraw(_layers.get());
    engine::Services::Withdraw(_application.get());
    engine::Services::Withdraw<engine::Analytics>(_analytics.get());
    engine::Services::Withdraw<engine::Haptics>(_haptics.get());
    engine::Services::Withdraw(_platform.get());
    engine::Services::Withdraw(_adBuild.get());
    // The report is reached through the simulation, which is null when Prepare stopped before
    // making it, so this line needs a test that the plain get() calls do not.
    if (_adSimulation) engine::Services::Withdraw(&_adSimulation->Report());
    engine::Services::Withdraw<engine::AdMediation>(_adMediation.get());
    engine::Services::Withdraw<engine::AdNetwork>(_adNetwork.get());
    engine::Services::Withdraw<engine::SocialSdk>(_social.get());
    engine::Services::Withdraw<engine::TrackingConsent>(_consent.get());
}

// Meant to run once per object, as a second call would add the same systems to the engine again.
// The folder checks come before any file in those folders is opened.
bool GameRuntime::Prepare(std::string& error) {
    _contentDir = _options.contentDir.empty() ? std::filesystem::path(WOBBLE_DEFAULT_CONTENT_DIR)
                                              : _options.contentDir;
    // The overloads that take an error_code do not throw on a file system error: is_directory
    // simply answers false, and the run ends with a message.
    std::error_code ec;
    if (!std::filesystem::is_directory(_contentDir, ec)) {
        error = _contentDir.string() + ": the content folder does not exist";
        return false;
    }
    if (!CheckContentFiles(error)) return false;
    _dataDir = _options.dataDir.empty() ? engine::DefaultDataFolder() : _options.dataDir;
    if (!CheckDataFolder(error)) return false;

    // This file is optional: without it the application keeps the version it was constructed with.
    // Only the version is taken from the configuration.
    const std::filesystem::path appFile = _contentDir / "config" / "app.json";
    _application = std::make_unique<engine::Application>();
    if (std::filesystem::exists(appFile, ec)) {
        try {
            _application->version = tz::vesk::framework::config::AppConfiguration::Load(
                                        appFile.string(), "config/app.json")
                                        .version;
        } catch (const std::filesystem::filesystem_error& e) {
            // filesystem_error is itself a std::exception, so its handler has to stand before the
            // general one. The text is put together here to name the file by its content path;
            // other exceptions pass on their own text.
            error = e.code() == std::errc::file_too_large
                        ? "config/app.json: " +
                              engine::FileTooLargeText(std::filesystem::file_size(appFile, ec))
                        : "config/app.json: cannot read the file";
            return false;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    engine::Services::Provide(_application.get());

    engine::LoadError loadError;
    _layers = std::make_unique<engine::LayerTable>();
    // A missing file leaves the table as constructed, while a file that is there but does not load
    // ends the start-up.
    const std::filesystem::path layerFile = _contentDir / "layers.json";
    if (std::filesystem::exists(layerFile, ec) &&
        !_layers->LoadFile(layerFile, "layers.json", loadError)) {
        error = loadError.ToString();
        return false;
    }
    engine::Services::Provide(_layers.get());

    _prefs = std::make_unique<engine::PreferenceStore>(_dataDir / "prefs.json");
    engine::Services::Provide(_prefs.get());
    _engine->AddSystem(std::make_unique<engine::PreferenceSaver>(*_prefs));

    engine::InputSettings inputSettings;
    const std::filesystem::path inputFile = _contentDir / "config" / "input.json";
    if (std::filesystem::exists(inputFile, ec) &&
        !engine::LoadInputSettings(inputFile, "config/input.json", inputSettings, loadError)) {
        error = loadError.ToString();
        return false;
    }
    // Installed before any component can ask for it, so no system is added mid-frame; physics
    // must exist before the first collider does.
    engine::TweenSystem::Of(*_engine);
    engine::DeformSystem::Of(*_engine);
    _engine->AddSystem(std::make_unique<engine::PhysicsSystem>());
    auto& input = _engine->AddSystem(std::make_unique<engine::InputSystem>(inputSettings));
    if (!_options.inputFile.empty()) {
        engine::InputScript script;
        if (!engine::LoadInputScript(_options.inputFile, script, loadError)) {
            error = loadError.ToString();
            return false;
        }
        // Copied out before the script is moved into the back end. The headless loop takes each
        // frame's delta from this copy, and the frame count too unless one was given.
        _scriptSteps = script.steps;
        input.SetBackend(std::make_unique<engine::ScriptedInputBackend>(std::move(script)));
    }
    // After the input system: the UI takes the screen size from it in the same phase.
    engine::UiSystem::Of(*_engine).SetSafeAreaInsets(_options.safeArea);

    _analytics = std::make_unique<engine::DesktopAnalytics>(_dataDir);
    engine::Services::Provide<engine::Analytics>(_analytics.get());
    _haptics = std::make_unique<engine::DesktopHaptics>();
    engine::Services::Provide<engine::Haptics>(_haptics.get());

    // Has to run before the service pump is filled below, because _serviceCalls and _adSimulation
    // are created in there and would otherwise be dereferenced while null.
    if (!PrepareAdsAndStartUpServices(error)) return false;

    // The clip library is one instance for the whole process, so these folders are added to shared
    // state and not to something this object owns.
    engine::AudioClipLibrary::Instance().AddSearchFolder(WOBBLE_SOUND_DIR);
    engine::AudioClipLibrary::Instance().AddSearchFolder(_contentDir / "sounds");
    if (_options.headless || !_windowed) {
        _engine->AddSystem(
            std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>()));
        _engine->AddSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    }
    // After the audio system: the pause under an ad hears of the window coming back after the
    // audio system resumes the device, and pauses it again.
    auto& pump = _engine->AddSystem(std::make_unique<engine::ServicePump>());
    pump.Add(*_serviceCalls);
    pump.Add(*_adSimulation);
    _engine->AddSystem(std::make_unique<AdPause>(*_adSimulation));

    _content = std::make_unique<engine::ContentLibrary>(_contentDir);
    // The library gets the same table that was published above, and gets it before any scene is
    // validated.
    _content->SetLayerTable(_layers.get());
    engine::Services::Provide(_content.get());
    _scenes = std::make_unique<engine::ContentSceneSource>(*_content);
    // The game needs both its start-up scene (index 0) and the game scene it hands over to.
    if (!_scenes->LoadBuildFile(loadError, "build.json", 2) || !_scenes->ValidateAll(loadError)) {
        // Holds the reason of whichever check failed first: the || skips ValidateAll when the
        // build file does not load.
        error = loadError.ToString();
        return false;
    }
    // Comes last, so the engine is only handed a source whose build list loaded and whose scenes
    // passed validation. LoadFirstScene depends on it when it loads by index.
    _engine->SetSceneSource(_scenes.get());
    return true;
}

// Absent files pass, because whether a file is required is decided where it is read. The first
// offending file ends the check.
bool GameRuntime::CheckContentFiles(std::string& error) const {
    // Documents are checked where they are read; these are the files read by name.
    for (const char* name :
         {"build.json", "layers.json", "config/app.json", "config/input.json", "config/ads.json"}) {
        const std::filesystem::path file = _contentDir / name;
        std::error_code ec;
        // symlink_status looks at the link itself, so a link to a missing target still counts as
        // present and goes through the containment test. A plain exists() would follow it and skip
        // the file.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) continue;
        if (!engine::StaysInsideFolder(_contentDir, file)) {
            error = std::string(name) +
                    ": leads outside the content folder through a symbolic link (expected a "
                    "file inside the content folder)";
            return false;
        }
        // file_size follows links, so it is asked only once the target is known to lie inside the
        // folder. If the size cannot be read, the file is left to its reader to report; a file of
        // exactly kLargestDataFile bytes passes.
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size > engine::kLargestDataFile) {
            error = std::string(name) + ": " + engine::FileTooLargeText(size);
            return false;
        }
    }
    return true;
}

// Creates nothing. For a folder that does not exist yet, it only decides whether the run may go on
// with that path.
bool GameRuntime::CheckDataFolder(std::string& error) const {
    // Found out now rather than at the first save, when the player has progress to lose.
    std::error_code ec;
    const std::string name = _dataDir.string();
    const auto status = std::filesystem::status(_dataDir, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) {
            error = name + ": the data folder is not a folder (expected a folder for prefs.json)";
            return false;
        }
        // Making a file in a folder takes both write and search permission, so both are asked for.
        // The answer holds for this moment only; a later save can still fail, for example on a
        // full disk.
        if (::access(_dataDir.c_str(), W_OK | X_OK) != 0) {
            error = name +
                    ": the data folder is not writable (expected a folder where prefs.json can "
                    "be saved)";
            return false;
        }
        return true;
    }
    // The default folder's parents are made as needed; a folder named on the command line must
    // have its parent already, so a mistyped path does not grow a new tree somewhere.
    if (_options.dataDir.empty()) return true;
    // Made absolute first because a bare name such as "saves" has an empty parent path. In the
    // working directory /work, "new/" becomes "/work/new/", then "/work/new", with the parent
    // "/work". Without dropping the trailing slash the parent would come out as "/work/new", the
    // missing folder itself, and the path would be refused.
    std::filesystem::path folder = std::filesystem::absolute(_dataDir, ec).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "dir/" names "dir"
    const std::filesystem::path parent = folder.parent_path();
    if (!std::filesystem::is_directory(parent, ec)) {
        error = name + ": the data folder's parent " + parent.string() +
                " is not an existing folder (expected the data folder or its parent to exist)";
        return false;
    }
    return true;
}

// Called from Prepare once the content folder is known. The platform is settled first because the
// consent wiring further down depends on it.
bool GameRuntime::PrepareAdsAndStartUpServices(std::string& error) {
    _platform = std::make_unique<engine::Platform>();
    if (!ParsePlatform(_options.platform, *_platform)) {
        error = "--platform: '" + _options.platform + "' is not a platform";
        return false;
    }
    engine::Services::Provide(_platform.get());

    engine::AdsConfig ads;
    std::error_code ec;
    const std::filesystem::path adsFile = _options.adsConfigFile.empty()
                                              ? _contentDir / "config" / "ads.json"
                                              : _options.adsConfigFile;
    // Without config/ads.json the defaults of AdsConfig stand. A file named on the command line is
    // read without asking whether it exists, so a mistyped path is an error and does not quietly
    // give the defaults.
    if (!_options.adsConfigFile.empty() || std::filesystem::exists(adsFile, ec)) {
        engine::LoadError loadError;
        // The shipped file is named by its content path, like every content file; a file given
        // on the command line by the path given.
        const std::string name =
            _options.adsConfigFile.empty() ? "config/ads.json" : adsFile.string();
        std::string text;
        std::string sizeError;
        // CheckContentFiles looks only at the shipped file, so for one given on the command line
        // this read is where an excessive size comes to light. A filled sizeError replaces the
        // general text.
        if (!engine::ReadTextFile(adsFile, text, &sizeError)) {
            error = name + ": " + (sizeError.empty() ? "cannot read the file" : sizeError);
            return false;
        }
        if (!engine::ParseAdsConfig(text, name, ads, loadError)) {
            error = loadError.ToString();
            return false;
        }
    }
    _adBuild = std::make_unique<engine::AdBuildSettings>(ads.build);
    engine::Services::Provide(_adBuild.get());

    // The network's dice follow the run's seed, so a seeded headless run shows the same ads.
    const std::uint64_t seed = _options.seed.value_or(engine::EngineSettings{}.randomSeed);
    // The mediation and the ad network are both built on this one simulation, as consent and the
    // social service are on _serviceCalls, so these two objects must exist before the four
    // services.
    _adSimulation = std::make_unique<engine::AdSimulation>(ads.simulator, seed);
    // Nobody closes an ad in a headless or scripted run: the simulated viewer does.
    // A recorded run is watched by the same simulated viewer as its headless replay, so the ads
    // pause both alike.
    _adSimulation->SetAutomaticViewer(_options.headless || !_options.inputFile.empty() ||
                                      !_options.screenshotFile.empty() ||
                                      !_options.recordFile.empty());
    engine::Services::Provide(&_adSimulation->Report());
    _serviceCalls = std::make_unique<engine::DeferredCalls>();
    auto consent = std::make_unique<engine::DesktopTrackingConsent>(
        *_serviceCalls, static_cast<engine::TrackingStatus>(ads.trackingConsentAnswer));
    auto mediation = std::make_unique<engine::DesktopAdMediation>(*_adSimulation);
    mediation->SetTrackingConsent(_platform->IsIOS() ? consent.get() : nullptr);
    // Moving the unique_ptr passes on ownership but leaves the object at its address, so the
    // pointer the mediation was given on iOS stays valid.
    _consent = std::move(consent);
    _adMediation = std::move(mediation);
    _adNetwork = std::make_unique<engine::DesktopAdNetwork>(*_adSimulation);
    _social = std::make_unique<engine::DesktopSocialSdk>(*_serviceCalls);
    engine::Services::Provide<engine::TrackingConsent>(_consent.get());
    engine::Services::Provide<engine::AdMediation>(_adMediation.get());
    engine::Services::Provide<engine::AdNetwork>(_adNetwork.get());
    engine::Services::Provide<engine::SocialSdk>(_social.get());
    return true;
}

// An empty name means index 0. Otherwise the text is tried as a number, then as a name in the
// build list, then as a document of its own. A number is not checked against the list here;
// LoadSceneNow decides on it.
bool GameRuntime::LoadFirstScene(std::string& error) {
    int index = 0;
    const std::string& scene = _options.scene;
    if (!scene.empty()) {
        const char* end = scene.data() + scene.size();
        auto [ptr, ec] = std::from_chars(scene.data(), end, index);
        // The whole text must be a number. "1" is index 1, but for "1a" parsing stops at the "a",
        // so the text is looked up as a name. A number too large for int is treated as a name too.
        if (ec != std::errc{} || ptr != end) {
            // Overwrites whatever from_chars stored: for "1a" the index was already 1 and must not
            // be used.
            index = _scenes->FindScene(scene);
            if (index < 0) {
                // A scene file outside the build list is still a scene: validate, then build it.
                engine::LoadError loadError;
                if (!_content->ValidateDocument(scene, loadError)) {
                    error = loadError.ToString();
                    return false;
                }
                // This path builds the document directly and does not go through LoadSceneNow, so
                // it emits the scene trace line itself.
                engine::Trace::Emit(engine::TraceChannel::Scene,
                                    [&] { return "load scene " + scene; });
                if (!_content->BuildDocument(*_engine, scene, nullptr, loadError)) {
                    error = loadError.ToString();
                    return false;
                }
                return true;
            }
        }
    }
    engine::LoadError loadError;
    if (!_engine->LoadSceneNow(index, loadError)) {
        error = loadError.ToString();
        return false;
    }
    return true;
}

// Destroys nothing: the host still reads the frame count and the ad report after this call.
void GameRuntime::Shutdown() {
    if (_shutDown) return;
    // Set before the notice goes out, so a call made from within it returns at once, as does the
    // destructor's call after the host's.
    _shutDown = true;
    _engine->NotifyApplicationQuit();
}

}  // namespace app
