// Wobble — the root of a road-builder level: lays its segments end to end.
//
// This is the older of the game's two level roots, and both are named `Level`. The current one
// is tz::vesk::game::Level (game/flow); this one lives in the global namespace, as all the
// road-builder classes do, so the two never meet in C++. In data the current root keeps the
// type name "Level" that every level template uses; this one is registered as "LegacyLevel".
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/deform/RaycastReporter.h"

/// Its children are road segments (each with a Road). `CreateLevel` lays them in child order:
/// the first at (0, 0, −20), each next one at the world position of the previous one's
/// `NextSpawnPoint`, handing each the jelly's ray, activating it and preparing its surfaces.
/// A child without a Road, or a Road without a spawn point, ends the layout there (with a
/// warning); the segments before it stay laid out.
class Level final : public engine::Component {
public:
    static constexpr glm::vec3 FIRST_SEGMENT_POSITION{0.0f, 0.0f, -20.0f};

    void CreateLevel();
    void SetRayEvent(engine::RaycastReporter* ray) { _rayEvent = ray; }
    engine::RaycastReporter* RayEvent() const { return _rayEvent.Get(); }

    static void Reflect(engine::TypeBuilder<Level>& type);

private:
    glm::vec3 _startPosition{0.0f};
    engine::Ref<engine::RaycastReporter> _rayEvent;
};
