// Wobble — the root of a road-builder level: lays its segments end to end.
#include "game/legacy/Level.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/legacy/Road.h"

void Level::CreateLevel() {
    // The cursor is reset on every call, so laying the level out again starts from the same place.
    _startPosition = FIRST_SEGMENT_POSITION;
    // A copy of the list: preparing a segment must not disturb the walk.
    const auto span = GetTransform().Children();
    const std::vector<engine::Transform*> children(span.begin(), span.end());
    for (engine::Transform* child : children) {
        Road* road = child->Owner().GetComponent<Road>();
        if (!road) {
            engine::Log::Warning("Level: " + child->Owner().Path() +
                                 " has no Road; the layout stops there");
            return;
        }
        // The ray must be set before AddComponent below, which subscribes to whatever ray the Road
        // holds at that moment.
        road->SetOnRaycast(_rayEvent.Get());
        child->SetPosition(_startPosition);
        // Read only after the segment has moved, so that a spawn point parented to it already
        // gives its new world position.
        engine::Transform* next = road->NextSpawnPoint();
        if (!next) {
            engine::Log::Warning("Level: " + child->Owner().Path() +
                                 " has no _nextSpawnPoint; the layout stops after it");
        } else {
            _startPosition = next->Position();
        }
        child->Owner().SetActive(true);
        road->AddComponent();
        // A segment without a spawn point has still been placed, activated and prepared; only the
        // children after it are left untouched.
        if (!next) return;
    }
}

void Level::Reflect(engine::TypeBuilder<Level>& type) {
    type.Field<&Level::_rayEvent>("_rayEvent")
        .State<&Level::_startPosition>("_startPosition")
        .Operation<&Level::CreateLevel>("CreateLevel");
}
