// Wobble — one trigger of the finish row.
#include "game/jelly/LevelEnd.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/PlayerContact.h"

// Turns the player's contact with a finish trigger into calls on the scene's jelly, which OnStart
// looks up once. Without a jelly, or for an object with another tag, a contact does nothing.
void LevelEnd::OnStart() {
    _colDetect = GetEngine().FindFirstObjectOfType<ColDetect>();
    // Replaces whatever value the data loaded.
    levelEndMultiplier = FINISH_MELT_FACTOR;
}

void LevelEnd::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    ColDetect* jelly = _colDetect.Get();
    if (!jelly) return;
    // The flag lives on the jelly, so all triggers of the row share it and the effect switch
    // happens once.
    if (!jelly->IsLevelEnd()) {
        jelly->SetIsLevelEnd(true);
        jelly->LevelEndParticle();
    }
    // Returns before the melt and SetMultiplier, so this trigger does not record its 10 here.
    if (_multiplier == FINAL_MULTIPLIER) {
        jelly->FinishGame();
        return;
    }
    // 4 × 0.00825 = 0.033, used both as the scale step and as the time.
    const float step = levelEndMultiplier * MELT_STEP;
    jelly->StartScaleDownLoop(step, step);
    jelly->SetMultiplier(_multiplier);
}

void LevelEnd::Reflect(engine::TypeBuilder<LevelEnd>& type) {
    type.Field<&LevelEnd::_multiplier>("_multiplier")
        .State<&LevelEnd::_colDetect>("_colDetect")
        .Field<&LevelEnd::levelEndMultiplier>("levelEndMultiplier");
}
