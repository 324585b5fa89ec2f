// Wobble — loads levels from an ordered list of templates and keeps the player's progress.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/Level.h"
#include "game/flow/LevelList.h"

namespace tz::vesk::game {

/// A component of the game scene. Before its first frame it loads the level stored under
/// "CurrentLevel" in the preference store; it replaces the live level on next-level and restart
/// clicks from the bus, writes the progress, and publishes OnLevelLoaded one frame after each
/// load.
///
/// The progress (`actualLevelIndex`) grows up to MAX_LEVEL_INDEX and stays there; the template
/// played is the one at that index wrapped around the list, so the list repeats after its last
/// entry. A stored progress outside 0..MAX_LEVEL_INDEX is brought into that range with a
/// warning.
///
/// The templates come from `levelPrefabs` when the scene lists them there, else from the level
/// list file `_levelList` names (content/levels.json, shared with the tools).
class LevelManager : public engine::Component {
public:
    static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
    /// The highest progress: far beyond any real play, well below the integer's limit.
    static constexpr int MAX_LEVEL_INDEX = 999'999'999;

    /// Reads the progress and loads that level, then subscribes to next and restart clicks. With
    /// no templates it warns and stays idle.
    void InitializeLevelManager();
    /// Replaces the live level (destroyed at the end of this frame) by a copy of the template at
    /// `levelIndex` wrapped around the list.
    void LoadLevel(int levelIndex);
    /// Advances the progress by one, saves it, and loads that level.
    void NextLevel();
    /// Loads the current level again; the progress is left as it is.
    void RestartLevel();
    /// Sets the progress to 0, saves it, and loads the first level.
    void ResetProgress();
    /// Tells the live level it is complete, then advances.
    void OnLevelComplete();
    /// Templates carry no level number, so this finds nothing: it warns and changes nothing.
    void LoadSpecificLevel(int levelNumber);

    /// The live level instance; null when none is loaded or it has been destroyed.
    Level* CurrentLevel() const { return currentLevel.Get(); }
    /// Position of the live level in the template list.
    int CurrentLevelIndex() const { return currentLevelIndex; }
    int ActualLevelIndex() const { return actualLevelIndex; }
    /// The number of templates, empty entries included.
    int TotalLevels() const;
    /// The template at list position `index`; null for an empty entry or a position off the list.
    const engine::SceneObject* LevelTemplateAt(int index) const;

    static void Reflect(engine::TypeBuilder<LevelManager>& type);

    // Set from scene data.
    std::vector<engine::Ref<engine::SceneObject>> levelPrefabs;  ///< entries may be empty
    engine::Ref<engine::SceneObject> levelParent;                ///< absent: the scene root

    // Run-time state.
    engine::Ref<Level> currentLevel;
    int currentLevelIndex = 0;
    int actualLevelIndex = 0;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static constexpr int RUN_TWEEN_CAPACITY = 1000;
    static constexpr int RUN_SEQUENCE_CAPACITY = 256;
    static constexpr int RUN_CONTACT_CAPACITY = 64;
    static void ReserveRunCapacity(engine::Engine& engine);
    static engine::Routine PublishLevelLoadedNextFrame(int levelIndex);
    static void StoreProgress(int levelIndex);

    engine::Ref<engine::SceneObject> _levelInstance;  ///< root of the live copy
    /// The level list file (set from scene data), played when `levelPrefabs` is empty.
    engine::Ref<LevelList> _levelList;
};

}  // namespace tz::vesk::game
