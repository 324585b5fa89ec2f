/*
 * Checks the JSON files of a content folder and returns what is wrong as a list of faults.
 * RunValidate reads the arguments and prints the result, ValidateContent picks a check for each
 * file by its content path, and CheckLevelList and CheckLevel add rules on top of plain loading.
 * One layer table, one content library and one engine serve a whole run, so the layer table is
 * loaded before the first document. CheckLevelDesign sets up its own three for a single level.
 */
#include "app/src/ValidateCommand.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "app/src/GameRuntime.h"
#include "app/src/LevelLayout.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonPointer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFile.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/ContentSceneSource.h"
#include "engine/data/LayerTable.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/AdSettings.h"
#include "framework/config/AppConfig.h"
#include "game/flow/Level.h"
#include "game/flow/LevelEntry.h"
#include "game/flow/LevelList.h"

#ifndef WOBBLE_DEFAULT_CONTENT_DIR
#define WOBBLE_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

namespace fs = std::filesystem;

/// Half the road's width: offsets beyond it are off the road.
constexpr float kRoadHalfWidth = 4.0f;
/// Slack for numbers written by hand (a road-wide row is exactly 8 wide).
constexpr float kSlack = 1e-3f;

ContentFault FaultOf(const engine::LoadError& error) {
    return {error.file, error.pointer, error.message};
}

/// "file: pointer: message" or "file: message" as an exception text gives it, split back.
ContentFault FaultOfText(const std::string& file, const std::string& text) {
    // With file "a.json", the text "a.json: /x/y: bad" first loses "a.json: " and then splits at
    // the next ": " into pointer "/x/y" and message "bad". A remainder that does not start with
    // '/', or has no ": " after it, is kept whole as the message with an empty pointer.
    std::string rest = text;
    if (rest.rfind(file + ": ", 0) == 0) rest = rest.substr(file.size() + 2);
    if (!rest.empty() && rest[0] == '/') {
        const std::size_t colon = rest.find(": ");
        if (colon != std::string::npos)
            return {file, rest.substr(0, colon), rest.substr(colon + 2)};
    }
    return {file, "", rest};
}

std::string Number(float value) {
    // Rounding to hundredths comes first, and {:g} then drops trailing zeros, so 4.0 prints as "4"
    // and 3.14159 as "3.14".
    return fmt::format("{:g}", std::round(value * 100.0f) / 100.0f);
}

bool IsLevelTemplate(engine::ContentLibrary& content, engine::Engine& engine,
                     const std::string& path) {
    // The load error is dropped here: a template that does not load just counts as no level.
    // ValidateContent calls this only after documentLoads has accepted the same path, so a load
    // failure has been reported by then.
    engine::LoadError error;
    const engine::SceneObject* root = content.LoadTemplate(engine, path, error);
    return root && root->GetComponent<tz::vesk::game::Level>();
}

std::unique_ptr<engine::Engine> ScratchEngine() {
    // The engine exists so that templates can be loaded against it; the checks never advance a
    // frame on it.
    auto engine = std::make_unique<engine::Engine>();
    engine->AddSystem(std::make_unique<engine::PhysicsSystem>());
    return engine;
}

std::string OffRoad(const TrackItem& item) {
    return fmt::format("{} is off the road: it spans offsets {} to {}, the road {} to {}",
                       item.name, Number(item.fromX), Number(item.toX), Number(-kRoadHalfWidth),
                       Number(kRoadHalfWidth));
}

// Loads one level template, reads its layout and compares the items with the road, the spline and
// each other. A load failure or a missing spline ends the check with that one fault; past that
// point faults are collected, so one call can return several, some of them for the same item.
std::vector<ContentFault> CheckLevel(engine::ContentLibrary& content, engine::Engine& engine,
                                     const engine::LayerTable& layers, const std::string& path) {
    std::vector<ContentFault> faults;
    engine::LoadError error;
    const engine::SceneObject* root = content.LoadTemplate(engine, path, error);
    if (!root) return {FaultOf(error)};
    // A template without a Level on its root gives an empty list, not a fault. CheckLevelList
    // reports that case itself before it hands a path on.
    if (!root->GetComponent<tz::vesk::game::Level>()) return faults;
    const std::string rootPointer = "/objects/0";
    std::vector<std::string> entryPointers;
    if (!content.RootChildPointers(path, entryPointers, error)) return {FaultOf(error)};
    const LevelLayout layout = ReadLevelLayout(*root, layers, &entryPointers);
    // The distances below are measured against the spline's length, so without a spline there is
    // nothing to compare them with.
    if (!layout.spline) {
        faults.push_back({path, rootPointer, "a level needs a spline for its road (levelSpline)"});
        return faults;
    }
    const float length = layout.length;
    bool finishRow = false;
    std::vector<const TrackItem*> placed;
    for (const TrackItem& item : layout.items) {
        auto fault = [&](std::string message) {
            faults.push_back({path, item.pointer, std::move(message)});
        };
        // The slack keeps rounding from failing a row that fills the road: an edge at 4.0005
        // passes, one at 4.01 does not.
        const bool offRoad =
            item.fromX < -kRoadHalfWidth - kSlack || item.toX > kRoadHalfWidth + kSlack;
        // An item that is not placed is judged only by its own stretch, then skipped: it can
        // neither overlap something nor count as the finish row. The last test has no slack, so a
        // stretch of zero or negative length is a fault.
        if (!item.placed) {
            if (offRoad) fault(OffRoad(item));
            if (item.fromS < -kSlack || item.toS > length + kSlack || item.toS <= item.fromS)
                fault(
                    fmt::format("{} runs from {} to {}: expected a stretch within the spline's {}",
                                item.name, Number(item.fromS), Number(item.toS), Number(length)));
            continue;
        }
        // Positions on another spline cannot be compared with this length or with the other items,
        // so the remaining checks are skipped. A finish row rejected here leaves finishRow false,
        // and the level then gets the missing finish row fault as well.
        if (!item.onLevelSpline) {
            fault(item.name + " is not placed along the level's spline");
            continue;
        }
        if (offRoad) fault(OffRoad(item));
        if (item.kind == TrackKind::Finish) {
            // Set before the range test, so a finish row that sticks out past the end gives one
            // fault and is not also reported as missing.
            finishRow = true;
            // The finish row must fit with its whole span, while the other placed kinds are judged
            // by their distance alone and without slack. On a spline 100 long, a finish row from
            // 98 to 101 is a fault, but another item at distance 99.5 whose span ends at 101 is
            // not.
            if (item.fromS < -kSlack || item.toS > length + kSlack)
                fault(
                    fmt::format("the finish row spans {} to {} along the spline, which is {} "
                                "long: it cannot be reached whole",
                                Number(item.fromS), Number(item.toS), Number(length)));
        } else if (item.distance < 0.0f || item.distance > length) {
            fault(fmt::format("{} is at {} along a spline {} long", item.name,
                              Number(item.distance), Number(length)));
        }
        // Each item is compared only with those placed before it, so a pair is reported once, at
        // the later item, with the earlier one named in the message.
        for (const TrackItem* other : placed) {
            // The shared stretch is the smaller end minus the larger start: 10 to 12 against 11 to
            // 14 gives 12 - 11 = 1. A gap gives a negative number and touching edges give 0, so
            // neither counts. Both directions must exceed the slack, which lets items stand side
            // by side at the same distance.
            const float along = std::min(other->toS, item.toS) - std::max(other->fromS, item.fromS);
            const float across =
                std::min(other->toX, item.toX) - std::max(other->fromX, item.fromX);
            if (along > kSlack && across > kSlack)
                fault(fmt::format("{} overlaps {} ({})", item.name, other->name, other->pointer));
        }
        // Items with an off-road or range fault are kept for the overlap test too. The stored
        // pointers stay valid because layout is const and outlives the list.
        placed.push_back(&item);
    }
    if (!finishRow)
        faults.push_back({path, rootPointer,
                          "the level has no finish row (place templates/track/finish_row.json "
                          "along its spline)"});
    return faults;
}

/// The level list: at least one level, each a level template, none twice. `levelPaths` gets
/// the templates it names (content paths), which get the level rules wherever they live.
std::vector<ContentFault> CheckLevelList(engine::ContentLibrary& content, engine::Engine& engine,
                                         const std::string& path,
                                         std::vector<std::string>& levelPaths) {
    // Checks the list's own structure only. The levels it accepts go into levelPaths, and the
    // caller runs CheckLevel on them.
    engine::LoadError error;
    const engine::SceneObject* root = content.LoadTemplate(engine, path, error);
    if (!root) return {FaultOf(error)};
    const std::string rootPointer = "/objects/0";
    if (!root->GetComponent<tz::vesk::game::LevelList>())
        return {{path, rootPointer,
                 "expected a LevelList on the root: the level list names the levels in playing "
                 "order, one child with a LevelEntry each"}};
    std::vector<std::string> entryPointers;
    if (!content.RootChildPointers(path, entryPointers, error)) return {FaultOf(error)};
    // Remembers where each accepted level was first listed, so that a repeat can name the earlier
    // number and pointer.
    struct Listed {
        const engine::SceneObject* level;
        int number;
        std::string pointer;
    };
    std::vector<Listed> listed;
    std::vector<ContentFault> faults;
    const engine::Transform& rootTransform = root->GetTransform();
    // Counts the children that carry a LevelEntry, while i counts all children. If the first of
    // three children has no LevelEntry, the second child is level 1 but still uses
    // entryPointers[1].
    int number = 0;
    for (std::size_t i = 0; i < rootTransform.ChildCount(); ++i) {
        const auto* entry =
            rootTransform.Child(i)->Owner().GetComponent<tz::vesk::game::LevelEntry>();
        if (!entry) continue;
        ++number;
        // The pointers read from the file are used first; the index-based one is a fallback for a
        // child beyond the end of that list.
        const std::string pointer = i < entryPointers.size()
                                        ? entryPointers[i]
                                        : engine::JsonPointerAppend(rootPointer + "/children", i);
        auto fault = [&](std::string message) {
            faults.push_back({path, pointer, std::move(message)});
        };
        const engine::SceneObject* level = entry->LevelTemplate();
        if (!level) {
            fault(
                fmt::format("level {} (\"{}\") names no template (expected \"_level\": "
                            "{{\"file\": \"templates/levels/...\"}})",
                            number, entry->LevelName()));
            continue;
        }
        const std::string levelPath = content.TemplatePath(engine, *level);
        if (!level->GetComponent<tz::vesk::game::Level>()) {
            fault(fmt::format("{} is not a level: its root has no Level", levelPath));
            continue;
        }
        // Two entries are the same level when they refer to the same template object; names and
        // paths are not compared.
        const auto same = std::find_if(listed.begin(), listed.end(), [&](const Listed& earlier) {
            return earlier.level == level;
        });
        if (same != listed.end()) {
            fault(fmt::format("level {} (\"{}\") plays {} again, as level {} does ({})", number,
                              entry->LevelName(), levelPath, same->number, same->pointer));
            continue;
        }
        // Only entries that passed the tests above get here, so a repeated level is passed to the
        // caller once.
        listed.push_back({level, number, pointer});
        levelPaths.push_back(levelPath);
    }
    // Entries with faults have been counted too, so a list whose only entry names no template is
    // not called empty as well.
    if (number == 0)
        faults.push_back({path, rootPointer,
                          "the level list is empty (expected at least one child with a "
                          "LevelEntry naming a level template)"});
    return faults;
}

/// The clips the game can play: the stems of the sound files in the folders the game searches
/// (the build's generated sounds, then the content's own sounds/).
std::set<std::string> ClipsOnDisk(const fs::path& contentDir) {
    std::vector<fs::path> folders;
#ifdef WOBBLE_SOUND_DIR
    folders.emplace_back(WOBBLE_SOUND_DIR);
#endif
    folders.push_back(contentDir / "sounds");
    std::set<std::string> clips;
    for (const fs::path& folder : folders) {
        // A folder that is missing or cannot be read sets ec, which ends the loop without an
        // exception, so that folder simply adds no clips.
        std::error_code ec;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            if (it->path().extension() == ".wav") clips.insert(it->path().stem().string());
    }
    return clips;
}

/// Clip names the document gives (its placed templates included) that no sound file answers:
/// the game would play silence there.
void CheckClipNames(engine::ContentLibrary& content, const std::string& path,
                    const std::set<std::string>& clips,
                    const std::function<void(const ContentFault&)>& add) {
    std::vector<engine::ContentLibrary::ClipNameSite> sites;
    engine::LoadError error;
    // Returns without a fault when the names cannot be read; the caller has already put the
    // document through documentLoads, which reports load errors.
    if (!content.ClipNames(path, sites, error)) return;
    for (const auto& site : sites) {
        // The reference is reduced to a bare name first, because clips holds file stems without
        // folder or extension.
        const std::string name = engine::AudioClip::NameFromReference(site.clip);
        if (clips.count(name)) continue;
        std::string known;
        for (const std::string& clip : clips) known += (known.empty() ? "" : ", ") + clip;
        // The fault carries the site's own file, which may be a placed template rather than the
        // document being checked. Several documents placing that template produce the same fault,
        // and the caller's add keeps one.
        add({site.file, site.pointer,
             fmt::format("unknown clip \"{}\": no sound folder holds {}.wav (expected one of {})",
                         site.clip, name, known.empty() ? "the generated sounds" : known)});
    }
}

/// Every JSON file under the folder, as sorted content paths.
std::vector<std::string> AllContentFiles(const fs::path& root) {
    std::vector<std::string> files;
    std::error_code ec;
    // An error during the walk stops it quietly and the files found so far are returned; a missing
    // folder gives an empty list.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory iteration has no guaranteed order, so sorting is what makes the order of the
    // reported faults repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

/// A file given on the command line as a content path: as given when it names a file under the
/// folder, else taken as a content path already.
std::string ContentPathOf(const fs::path& root, const std::string& given) {
    std::error_code ec;
    const fs::path asGiven(given);
    // With the root "content", an existing "content/levels.json" becomes "levels.json". A name
    // that does not exist relative to the working directory, or that lies outside the root, is
    // returned as given, and ValidateContent then looks for it under the content folder.
    if (fs::exists(asGiven, ec)) {
        // Both paths are made canonical before they are compared, so links, "." and ".." parts do
        // not hide that the file is under the root.
        const fs::path full = fs::weakly_canonical(asGiven, ec);
        const fs::path base = fs::weakly_canonical(root, ec);
        const fs::path relative = full.lexically_relative(base);
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return asGiven.generic_string();
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::vector<ContentFault> CheckLevelDesign(const fs::path& contentDir,
                                           const std::string& levelPath) {
    RegisterAllTypes();
    engine::LayerTable layers;
    engine::LoadError error;
    // A missing layers.json is not a fault: the table then stays as constructed.
    if (std::error_code ec; fs::exists(contentDir / "layers.json", ec) &&
                            !layers.LoadFile(contentDir / "layers.json", "layers.json", error))
        return {FaultOf(error)};
    // The library is given the address of layers, which is declared earlier and therefore
    // destroyed later.
    engine::ContentLibrary content(contentDir);
    content.SetLayerTable(&layers);
    auto engine = ScratchEngine();
    return CheckLevel(content, *engine, layers, levelPath);
}

std::vector<ContentFault> ValidateContent(const fs::path& contentDir,
                                          const std::vector<std::string>& given) {
    RegisterAllTypes();
    std::vector<std::string> files;
    if (given.empty())
        files = AllContentFiles(contentDir);
    else
        for (const std::string& file : given) files.push_back(ContentPathOf(contentDir, file));

    std::vector<ContentFault> faults;
    // The same fault can turn up twice, for example when a level is checked through levels.json
    // and again as a file under templates/levels/. The set drops the repeat, while the vector
    // keeps the order in which faults were first found.
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    auto add = [&](const ContentFault& fault) {
        if (seen.insert({fault.file, fault.pointer, fault.message}).second) faults.push_back(fault);
    };

    engine::LayerTable layers;
    engine::LoadError error;
    std::error_code ec;
    // Loaded even when layers.json is not among the given files, because the scenes and templates
    // checked below depend on it.
    const bool layersBroken = fs::exists(contentDir / "layers.json", ec) &&
                              !layers.LoadFile(contentDir / "layers.json", "layers.json", error);
    // Copied because error is cleared for each file and reused by the loaders, while this fault
    // may be needed at a later one.
    const engine::LoadError layerError = error;
    engine::ContentLibrary content(contentDir);
    content.SetLayerTable(&layers);
    auto engine = ScratchEngine();
    const std::set<std::string> clips = ClipsOnDisk(contentDir);
    // A scene, template or level list is checked further only when it loads: with broken
    // layers every such document would fail for the same reason, which is reported once.
    auto documentLoads = [&](const std::string& path) {
        if (layersBroken) {
            add(FaultOf(layerError));
            return false;
        }
        if (!content.ValidateDocument(path, error)) {
            add(FaultOf(error));
            return false;
        }
        return true;
    };

    for (const std::string& path : files) {
        const fs::path full = contentDir / path;
        // Clears what the previous file left, so a fault cannot carry an old pointer or message.
        error = {};
        if (!fs::is_regular_file(full, ec)) {
            add({path, "", "no such file under the content folder"});
            continue;
        }
        std::string text;
        // Nothing is loaded again here; the result from before the loop is reported.
        if (path == "layers.json") {
            if (layersBroken) add(FaultOf(layerError));
        } else if (path == "build.json") {
            engine::ContentSceneSource scenes(content);
            if (!scenes.LoadBuildFile(error, path, 2)) add(FaultOf(error));
        } else if (path == "config/input.json") {
            engine::InputSettings settings;
            if (!engine::LoadInputSettings(full, path, settings, error)) add(FaultOf(error));
        } else if (path == "config/app.json") {
            // This loader reports failure by throwing, unlike the others, so file, pointer and
            // message have to be taken out of the exception's text.
            try {
                (void)tz::vesk::framework::config::AppConfiguration::Load(full.string(), path);
            } catch (const std::exception& e) {
                add(FaultOfText(path, e.what()));
            }
        } else if (path == "config/ads.json") {
            engine::AdsConfig ads;
            if (!engine::ReadTextFile(full, text))
                add({path, "", "cannot read the file"});
            else if (!engine::ParseAdsConfig(text, path, ads, error))
                add(FaultOf(error));
        } else if (StartsWith(path, "input/")) {
            engine::InputScript script;
            if (!engine::ReadTextFile(full, text))
                add({path, "", "cannot read the file"});
            else if (!engine::ParseInputScript(text, path, script, error))
                add(FaultOf(error));
        } else if (path == "levels.json") {
            if (!documentLoads(path)) continue;
            std::vector<std::string> levels;
            // Faults of the list come first, followed by those of the levels it accepted, in
            // listed order.
            for (const ContentFault& fault : CheckLevelList(content, *engine, path, levels))
                add(fault);
            for (const std::string& level : levels)
                for (const ContentFault& fault : CheckLevel(content, *engine, layers, level))
                    add(fault);
        } else if (StartsWith(path, "scenes/") || StartsWith(path, "templates/")) {
            if (!documentLoads(path)) continue;
            CheckClipNames(content, path, clips, add);
            // The levels the game plays live under templates/levels/; other documents with a
            // Level root (the road-builder scene's runner) are not finish-row runs.
            if (StartsWith(path, "templates/levels/") && IsLevelTemplate(content, *engine, path))
                for (const ContentFault& fault : CheckLevel(content, *engine, layers, path))
                    add(fault);
        } else {
            // Files under config/ other than the three tested above end up here too.
            add({path, "",
                 "not a kind of file the game reads (expected build.json, layers.json, "
                 "levels.json, config/, input/, scenes/ or templates/)"});
        }
    }
    return faults;
}

int RunValidate(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    fs::path contentDir = WOBBLE_DEFAULT_CONTENT_DIR;
    std::vector<std::string> files;
    // If --content is given more than once, the last folder is used. An argument with a single
    // dash is taken as a file name.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                std::fputs("wobble validate: --content needs a folder\n", err);
                return 2;
            }
            // Steps over the folder as well, so that it is not read as a file to check on the next
            // turn.
            contentDir = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            std::fprintf(err, "wobble validate: unknown option '%s'\n", args[i].c_str());
            return 2;
        } else {
            files.push_back(args[i]);
        }
    }
    std::error_code ec;
    // Without this test a missing folder would yield no files, hence no faults, and the run would
    // return 0.
    if (!fs::is_directory(contentDir, ec)) {
        std::fprintf(err, "wobble validate: %s: the content folder does not exist\n",
                     contentDir.string().c_str());
        return 2;
    }
    const std::vector<ContentFault> faults = ValidateContent(contentDir, files);
    for (const ContentFault& fault : faults)
        std::fprintf(out, "%s\t%s\t%s\n", fault.file.c_str(), fault.pointer.c_str(),
                     fault.message.c_str());
    return faults.empty() ? 0 : 2;
}

}  // namespace app
