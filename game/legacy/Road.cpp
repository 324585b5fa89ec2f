// Wobble — one segment of a road-builder level.
#include "game/legacy/Road.h"

#include "engine/core/SceneObject.h"
#include "engine/deform/InteractiveSurface.h"
#include "engine/deform/MeshColliderRefresher.h"
#include "engine/physics/Collider.h"

// Existing components are looked up before new ones are added, so a repeated call reuses what the
// first one put on the surfaces.
void Road::AddComponent() {
    if (_roadPrefabs.empty()) return;
    for (const engine::Ref<engine::SceneObject>& ref : _roadPrefabs) {
        engine::SceneObject* surface = ref.Get();
        if (!surface) continue;
        auto* interactive = surface->GetComponent<engine::InteractiveSurface>();
        if (!interactive) interactive = surface->AddComponent<engine::InteractiveSurface>();
        if (!surface->GetComponent<engine::MeshColliderRefresher>())
            surface->AddComponent<engine::MeshColliderRefresher>();
        interactive->SetMultithreaded(true);
    }
    engine::RaycastReporter* ray = OnRaycast();
    // The surfaces stay prepared even without a ray; only the subscription is skipped.
    if (!ray) return;
    // Any earlier subscription is dropped first, also when it was made on a different ray.
    Unsubscribe();
    // The listener holds a Ref instead of a bare `this` and resolves it on each report, so a
    // report that finds the Road gone does nothing.
    _listener =
        ray->AddRaycastListener(*this, [self = engine::Ref<Road>(*this)](engine::RaycastReporter&) {
            if (Road* road = self.Get()) road->Tessit();
        });
    // Remembered apart from `_onRaycastEvent`, which SetOnRaycast can change later: the listener
    // id must go back to the ray that issued it.
    _subscribedTo = ray;
}

void Road::Tessit() {
    engine::RaycastReporter* ray = OnRaycast();
    if (!ray) return;
    // Components are looked up again on each report, so an emptied entry or a surface without an
    // InteractiveSurface is skipped.
    for (const engine::Ref<engine::SceneObject>& ref : _roadPrefabs)
        if (engine::SceneObject* surface = ref.Get())
            if (auto* interactive = surface->GetComponent<engine::InteractiveSurface>())
                interactive->ModifyMesh(*ray);
}

void Road::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(PLAYER_TAG)) return;
    // The camera's whole object is switched, not just its component; a segment without a `_cam`
    // changes nothing here.
    if (engine::Camera* cam = _cam.Get()) cam->Owner().SetActive(true);
}

void Road::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(PLAYER_TAG)) return;
    if (engine::Camera* cam = _cam.Get()) cam->Owner().SetActive(false);
}

// Harmless when nothing is subscribed, which lets AddComponent and OnDestroy call it without
// checking.
void Road::Unsubscribe() {
    if (engine::RaycastReporter* ray = _subscribedTo.Get()) ray->RemoveListener(_listener);
    _subscribedTo = nullptr;
    _listener = 0;
}

void Road::OnDestroy() {
    Unsubscribe();
}

void Road::Reflect(engine::TypeBuilder<Road>& type) {
    type.Field<&Road::_nextSpawnPoint>("_nextSpawnPoint")
        .Field<&Road::_roadPrefabs>("_roadPrefabs")
        .Field<&Road::_cam>("_cam")
        .State<&Road::_onRaycastEvent>("_onRaycastEvent")
        .Operation<&Road::AddComponent>("AddComponent");
}
