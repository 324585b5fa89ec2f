// Wobble — the data asset that lists the road-builder levels.
#include "game/legacy/GameHelper.h"

#include "game/legacy/Level.h"

void GameHelper::Reflect(engine::TypeBuilder<GameHelper>& type) {
    type.Field<&GameHelper::Levels>("Levels").Field<&GameHelper::TutorialLevel>("TutorialLevel");
}
