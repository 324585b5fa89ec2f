// Wobble — one segment of a road-builder level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/deform/RaycastReporter.h"
#include "engine/render/Camera.h"

/// A straight stretch of road. `AddComponent` makes each of its `_roadPrefabs` a dentable
/// surface (an InteractiveSurface computing on the worker, and a MeshColliderRefresher) and
/// subscribes `Tessit` to the jelly's ray, which then dents every surface the ray meets. While
/// the "Player" is inside the segment's trigger volume its `_cam` object is active.
class Road final : public engine::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    engine::Transform* NextSpawnPoint() const { return _nextSpawnPoint.Get(); }
    engine::RaycastReporter* OnRaycast() const { return _onRaycastEvent.Get(); }
    void SetOnRaycast(engine::RaycastReporter* ray) { _onRaycastEvent = ray; }

    /// Prepares the surfaces and subscribes to the ray; nothing at all without surfaces. A
    /// second call subscribes once, not twice.
    void AddComponent();

    static void Reflect(engine::TypeBuilder<Road>& type);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void Tessit();
    void Unsubscribe();

    engine::Ref<engine::Transform> _nextSpawnPoint;
    engine::Ref<engine::RaycastReporter> _onRaycastEvent;
    std::vector<engine::Ref<engine::SceneObject>> _roadPrefabs;  ///< entries may be empty
    engine::Ref<engine::Camera> _cam;

    engine::Ref<engine::RaycastReporter> _subscribedTo;
    engine::RaycastReporter::ListenerId _listener = 0;
};
