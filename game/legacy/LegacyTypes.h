// Wobble — registration of the road-builder components with the reflection registry.
#pragma once

namespace tz::vesk::game {

/// Registers GameHelper, the road-builder Level (as "LegacyLevel"), Road, LevelManagerOLD and
/// RoadManager. Safe to call more than once.
void RegisterLegacyTypes();

}  // namespace tz::vesk::game
