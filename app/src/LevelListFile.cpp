// The level list as the tools read it: each level's name and template path, in playing order,
// from the content's levels.json (the file the game scene's level manager plays).
#include "app/src/LevelListFile.h"

#include "app/src/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/flow/LevelEntry.h"
#include "game/flow/LevelList.h"

namespace app {

bool ReadLevelList(const std::filesystem::path& contentDir, std::vector<ListedLevel>& levels,
                   std::string& error) {
    RegisterAllTypes();
    // A library of its own: the level templates need the layer names, and nothing here may
    // disturb the services of a game that runs beside it.
    engine::LayerTable layers;
    engine::LoadError loadError;
    std::error_code ec;
    if (std::filesystem::exists(contentDir / "layers.json", ec) &&
        !layers.LoadFile(contentDir / "layers.json", "layers.json", loadError)) {
        error = loadError.ToString();
        return false;
    }
    engine::ContentLibrary content(contentDir);
    content.SetLayerTable(&layers);
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
    const engine::SceneObject* root = content.LoadTemplate(engine, kLevelListPath, loadError);
    if (!root) {
        error = loadError.ToString();
        return false;
    }
    const auto* list = root->GetComponent<tz::vesk::game::LevelList>();
    if (!list) {
        error = std::string(kLevelListPath) + ": its root has no LevelList";
        return false;
    }
    levels.clear();
    for (const tz::vesk::game::LevelEntry* entry : list->Entries()) {
        const engine::SceneObject* level = entry->LevelTemplate();
        levels.push_back({entry->LevelName(), level ? content.TemplatePath(engine, *level) : ""});
    }
    return true;
}

}  // namespace app
