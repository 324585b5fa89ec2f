// Wobble — one level of the level list: its template, under an object named after the level.
#include "game/flow/LevelEntry.h"

namespace tz::vesk::game {

void LevelEntry::Reflect(engine::TypeBuilder<LevelEntry>& type) {
    type.Field<&LevelEntry::_level>("_level");
}

}  // namespace tz::vesk::game
