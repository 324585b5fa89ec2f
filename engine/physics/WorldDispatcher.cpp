// Wobble engine — the physics world's collision dispatcher.
#include <btBulletCollisionCommon.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BulletTypes.h"

namespace engine {

namespace {

bool HearsContacts(const SceneObject& object) {
    for (const auto& component : object.Components())
        if (!component->IsReleased() && component->Type().HearsContacts()) return true;
    return false;
}

}  // namespace

bool PhysicsWorld::Heard(const void* userPointer) const {
    const auto* handle = static_cast<const PhysicsHandle*>(userPointer);
    if (!handle) return true;
    if (!handle->isBody) {
        const auto* proxy = static_cast<const ColliderProxy*>(handle);
        return !proxy->owner || HearsContacts(*proxy->owner);
    }
    // A body's contacts are raised on the object of the collider each one touches.
    for (const ColliderProxy* solid : static_cast<const BodyProxy*>(handle)->solids)
        if (!solid->owner || HearsContacts(*solid->owner)) return true;
    return false;
}

WorldDispatcher::WorldDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world)
    : btCollisionDispatcher(configuration), _world(world) {
    setNearCallback(&WorldDispatcher::NearCallback);
}

void WorldDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = ((object0->getCollisionFlags() | object1->getCollisionFlags()) &
                          btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const PhysicsWorld& world = static_cast<WorldDispatcher&>(dispatcher)._world;
    if (trigger && !world.Heard(object0->getUserPointer()) &&
        !world.Heard(object1->getUserPointer())) {
        // Its contacts go with the algorithm, so a listener that comes later starts the pair
        // afresh (and hears it enter) instead of inheriting points from before it came.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
