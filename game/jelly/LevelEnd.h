// Wobble — one trigger of the finish row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

class ColDetect;

/// Needs a trigger collider on its object; the finish row is a line of them, each with its own
/// multiplier. The first one the player enters marks the run as having reached the finish (so
/// its end counts as a success) and switches the jelly's effects to melting. Each trigger then
/// restarts a fast melt (a step of levelEndMultiplier × 0.00825 every 2 × that many seconds) and
/// records its multiplier; the ×10 trigger ends the run at once instead. A heavier jelly gets
/// further along the row.
class LevelEnd : public engine::Component {
public:
    /// The trigger that ends the run on contact.
    static constexpr int FINAL_MULTIPLIER = 10;
    /// The speed factor of the finish melt, whatever the data says.
    static constexpr float FINISH_MELT_FACTOR = 4.0f;
    /// Melt step per unit of levelEndMultiplier, scale units.
    static constexpr float MELT_STEP = 0.00825f;

    static void Reflect(engine::TypeBuilder<LevelEnd>& type);

protected:
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _multiplier = 0;
    engine::Ref<ColDetect> _colDetect;  ///< the scene's jelly, taken at start
    float levelEndMultiplier = 1.0f;
};
