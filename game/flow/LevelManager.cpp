// Wobble — loads levels from an ordered list of templates and keeps the player's progress.
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"

namespace tz::vesk::game {

void LevelManager::OnStart() {
    InitializeLevelManager();
}

void LevelManager::OnDestroy() {
    GameEvents::OnNextLevelClicked.Remove<&LevelManager::NextLevel>(*this);
    GameEvents::OnRestartLevelClicked.Remove<&LevelManager::RestartLevel>(*this);
}

void LevelManager::InitializeLevelManager() {
    const auto* store = engine::Services::Get<engine::PreferenceStore>();
    const int stored = store ? store->GetInt(CURRENT_LEVEL_KEY, 0) : 0;
    // The file is outside data: a hand-edited or corrupt value must neither leave the game
    // without a level (negative) nor overflow when the level advances (the top of the range).
    actualLevelIndex = std::clamp(stored, 0, MAX_LEVEL_INDEX);
    if (actualLevelIndex != stored)
        engine::Log::Warning(engine::Format(
            "LevelManager: Stored {0} {1} is out of range (expected 0 to {2}); playing level {3}",
            CURRENT_LEVEL_KEY, stored, MAX_LEVEL_INDEX, actualLevelIndex));
    if (TotalLevels() == 0) {
        engine::Log::Warning("LevelManager: No level prefabs assigned!");
        return;
    }
    LoadLevel(actualLevelIndex);
    GameEvents::OnNextLevelClicked.Add<&LevelManager::NextLevel>(*this);
    GameEvents::OnRestartLevelClicked.Add<&LevelManager::RestartLevel>(*this);
}

void LevelManager::LoadLevel(int levelIndex) {
    engine::Engine& engine = GetEngine();
    // The old copy keeps running (and stays subscribed) until the end of this frame; the refs
    // to it go null by themselves then.
    if (engine::SceneObject* old = _levelInstance.Get()) engine.Destroy(*old);

    actualLevelIndex = levelIndex;
    // Truncating remainder: the sign follows levelIndex. The game never stores a negative index.
    currentLevelIndex = levelIndex % TotalLevels();

    const engine::SceneObject* prefab = LevelTemplateAt(currentLevelIndex);
    if (!prefab) {
        engine::Log::Error(
            engine::Format("LevelManager: Level prefab at index {0} is null!", currentLevelIndex));
        return;
    }

    ReserveRunCapacity(engine);
    engine::SceneObject* parent = levelParent.Get();
    engine::SceneObject& copy =
        engine.Instantiate(*prefab, parent ? &parent->GetTransform() : nullptr);
    _levelInstance = copy;
    Level* level = copy.GetComponent<Level>();
    if (!level) level = copy.GetComponentInChildren<Level>(true);
    currentLevel = level;
    if (level) level->ActivateLevel();

    StartRoutine(PublishLevelLoadedNextFrame(levelIndex));
}

int LevelManager::TotalLevels() const {
    if (!levelPrefabs.empty()) return static_cast<int>(levelPrefabs.size());
    const LevelList* list = _levelList.Get();
    return list ? list->Count() : 0;
}

const engine::SceneObject* LevelManager::LevelTemplateAt(int index) const {
    if (index < 0) return nullptr;
    if (!levelPrefabs.empty())
        return static_cast<std::size_t>(index) < levelPrefabs.size()
                   ? levelPrefabs[static_cast<std::size_t>(index)].Get()
                   : nullptr;
    const LevelList* list = _levelList.Get();
    return list ? list->TemplateAt(index) : nullptr;
}

void LevelManager::ReserveRunCapacity(engine::Engine& engine) {
    // A run starts its tweens, sequences and contacts in bursts (the first growth contact alone
    // starts dozens); making room while the level loads keeps the running level from
    // allocating. More may run: the pools then grow.
    if (auto* tweens = engine.GetSystem<engine::TweenSystem>())
        tweens->SetCapacity(RUN_TWEEN_CAPACITY, RUN_SEQUENCE_CAPACITY);
    if (auto* physics = engine.GetSystem<engine::PhysicsSystem>())
        physics->ReserveContacts(RUN_CONTACT_CAPACITY);
}

engine::Routine LevelManager::PublishLevelLoadedNextFrame(int levelIndex) {
    // Gives the new level's components their start phase first, so they hear the event.
    co_await engine::WaitFrames{1};
    GameEvents::InvokeLevelLoaded(levelIndex);
}

void LevelManager::StoreProgress(int levelIndex) {
    if (auto* store = engine::Services::Get<engine::PreferenceStore>()) {
        store->SetInt(CURRENT_LEVEL_KEY, levelIndex);
        store->Save();
    }
}

void LevelManager::NextLevel() {
    // The progress stops at the top of its range rather than overflow.
    const int next = actualLevelIndex < MAX_LEVEL_INDEX ? actualLevelIndex + 1 : MAX_LEVEL_INDEX;
    StoreProgress(next);
    LoadLevel(next);
}

void LevelManager::RestartLevel() {
    LoadLevel(actualLevelIndex);
}

void LevelManager::ResetProgress() {
    actualLevelIndex = 0;
    StoreProgress(0);
    LoadLevel(0);
}

void LevelManager::OnLevelComplete() {
    if (Level* level = currentLevel.Get()) level->OnLevelComplete();
    NextLevel();
}

void LevelManager::LoadSpecificLevel(int levelNumber) {
    // A template has no level number to match against, so the walk never finds one.
    engine::Log::Warning(engine::Format("LevelManager: Level {0} not found!", levelNumber));
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& type) {
    type.Field<&LevelManager::levelPrefabs>("levelPrefabs")
        .Field<&LevelManager::levelParent>("levelParent")
        .Field<&LevelManager::_levelList>("_levelList")
        .State<&LevelManager::currentLevel>("currentLevel")
        .State<&LevelManager::currentLevelIndex>("currentLevelIndex")
        .State<&LevelManager::actualLevelIndex>("actualLevelIndex")
        .Property("TotalLevels",
                  [](const engine::Component& c) {
                      return engine::ToText(static_cast<const LevelManager&>(c).TotalLevels());
                  })
        .Operation<&LevelManager::NextLevel>("NextLevel")
        .Operation<&LevelManager::RestartLevel>("RestartLevel")
        .Operation<&LevelManager::ResetProgress>("ResetProgress")
        .Operation<&LevelManager::OnLevelComplete>("OnLevelComplete");
}

}  // namespace tz::vesk::game
