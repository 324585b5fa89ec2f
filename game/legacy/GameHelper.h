// Wobble — the data asset that lists the road-builder levels.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

class Level;

/// A data asset: the component at the root of a template file that a LevelManagerOLD names.
/// `Levels` are the regular levels in play order; `TutorialLevel` is played until the
/// "Tutorial" preference says otherwise.
class GameHelper final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<GameHelper>& type);

    std::vector<engine::Ref<Level>> Levels;  ///< entries may be empty
    engine::Ref<Level> TutorialLevel;
};
