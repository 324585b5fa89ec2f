// Wobble engine — the physics world on Bullet: structure, step, contacts, ray casts.
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"

namespace engine {
namespace {

// A manifold point counts as touching when the shapes overlap or meet. Bullet keeps points up to
// its breaking threshold (a few centimetres apart) in its manifolds; using those would start and
// end contacts a step early and late.
constexpr btScalar TOUCH_DISTANCE = 0.0f;
constexpr float MIN_MASS = 1e-4f;
/// Static colliders built in one pass from this many on enter the broadphase as one tree.
constexpr std::size_t STATIC_BATCH = 64;

glm::vec3 LinearFactor(RigidBodyConstraints c) {
    return {HasAll(c, RigidBodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAll(c, RigidBodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAll(c, RigidBodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 AngularFactor(RigidBodyConstraints c) {
    return {HasAll(c, RigidBodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAll(c, RigidBodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAll(c, RigidBodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

/// Bullet damps by (1 - d)^dt per step; the drag of the bodies here is v / (1 + drag·dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const double kept = std::pow(1.0 / (1.0 + static_cast<double>(drag) * dt), 1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - kept, 0.0, 1.0));
}

/// World placement of a standalone collider: the object's pose with the centre offset applied.
btTransform ColliderPose(const Transform& transform, const Collider& collider,
                         const glm::vec3& scale) {
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 origin = transform.Position() + rotation * (collider.Center() * scale);
    return btTransform(ToBullet(rotation), ToBullet(origin));
}

btTransform BodyPose(const Transform& transform, const glm::vec3& offset) {
    const glm::quat rotation = transform.Rotation();
    return btTransform(ToBullet(rotation), ToBullet(transform.Position() + rotation * offset));
}

/// Equal to the bit: == takes -0 for 0, and a box computed from either would differ in the
/// sign of a zero.
bool SameBits(const btTransform& a, const btTransform& b) {
    const auto same = [](const btVector3& x, const btVector3& y) {
        for (int i = 0; i < 3; ++i)
            if (std::bit_cast<std::uint32_t>(x[i]) != std::bit_cast<std::uint32_t>(y[i]))
                return false;
        return true;
    };
    for (int row = 0; row < 3; ++row)
        if (!same(a.getBasis()[row], b.getBasis()[row])) return false;
    return same(a.getOrigin(), b.getOrigin());
}

bool Leaving(const ColliderProxy& proxy) {
    return proxy.collider->IsDestroying() || proxy.owner->IsDestroying();
}

bool Participates(const Component& c) {
    return !c.IsReleased() && !c.IsDestroying() && c.IsActiveAndEnabled();
}

/// Calls `raise` on every active and enabled component of `object`. Components added by a
/// callback are called too (the list is re-read); ones being destroyed are skipped.
template <class Raise>
void RaiseOn(SceneObject& object, Raise&& raise) {
    if (object.IsReleased() || object.IsDestroying()) return;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (Participates(*component)) raise(*component);
    }
}

/// Keeps a Bullet object that leaves its record for the record's next build.
void Retire(std::unique_ptr<BulletObject>& object, std::unique_ptr<BulletObject>& spare) {
    if (object) spare = std::move(object);
}

/// A fresh collision object in `holder`, re-made in the spare's place when there is one.
btCollisionObject& MakeObject(std::unique_ptr<BulletObject>& holder,
                              std::unique_ptr<BulletObject>& spare) {
    holder = spare ? std::move(spare) : std::make_unique<BulletObject>();
    return Remake<btCollisionObject>(holder->object);
}

/// A fresh, empty compound for a body being built, re-made in the place of the one it had.
void RemakeCompound(BulletObject& built) {
    if (!built.compound) built.compound = std::move(built.spareCompound);
    if (!built.compound) {
        built.compound = std::make_unique<btCompoundShape>(false, 1);
        return;
    }
    btCompoundShape* compound = built.compound.get();
    compound->~btCompoundShape();
    ::new (static_cast<void*>(compound)) btCompoundShape(false, 1);
}

/// The collider's shape at `scale`: the built one re-made in place when it is of the same kind
/// (the very shape a build gives), else a new build.
void RebuildShape(std::unique_ptr<BulletShape>& shape, const Collider& collider,
                  const glm::vec3& scale) {
    if (shape && ResizeShape(*shape, collider, scale)) return;
    shape = BuildShape(collider, scale);
}

}  // namespace

// --- Bullet context ------------------------------------------------------------------------

BulletContext::BulletContext(const PhysicsWorld& owner)
    : dispatcher(&configuration, owner), world(&dispatcher, &broadphase, &solver, &configuration) {
    filter.world = &owner;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
}

BulletContext::~BulletContext() = default;

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* handle0 = static_cast<const PhysicsHandle*>(object0->getUserPointer());
    const auto* handle1 = static_cast<const PhysicsHandle*>(object1->getUserPointer());
    if (!handle0 || !handle1) return true;
    const BodyProxy* body0 = handle0->isBody
                                 ? static_cast<const BodyProxy*>(handle0)
                                 : world->AttachedBody(*static_cast<const ColliderProxy*>(handle0));
    const BodyProxy* body1 = handle1->isBody
                                 ? static_cast<const BodyProxy*>(handle1)
                                 : world->AttachedBody(*static_cast<const ColliderProxy*>(handle1));
    return body0 == nullptr || body0 != body1;
}

// --- PhysicsWorld: structure -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& s) : settings(s) {
    BulletHeap::Install();  // before Bullet's first allocation of this world
    bullet = std::make_unique<BulletContext>(*this);
    bullet->world.setGravity(ToBullet(settings.gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the system (it goes before the objects at shutdown): unhook them.
    for (auto& proxy : colliders)
        if (Collider* c = proxy->ref.Get()) c->_proxy = nullptr;
    for (auto& proxy : bodies)
        if (RigidBody* b = proxy->ref.Get()) b->_proxy = nullptr;
    for (SpringJoint* joint : joints) joint->_tracked = false;
    for (auto& proxy : colliders) RemoveFromWorld(*proxy);
    for (auto& proxy : bodies) RemoveFromWorld(*proxy);
}

ColliderProxy* PhysicsWorld::Track(Collider& collider) {
    if (collider._proxy) return collider._proxy;
    std::unique_ptr<ColliderProxy> proxy;
    if (spareColliders.empty()) {
        proxy = std::make_unique<ColliderProxy>();
    } else {
        proxy = std::move(spareColliders.back());
        spareColliders.pop_back();
    }
    proxy->collider = &collider;
    proxy->ref = Ref<Collider>(collider);
    proxy->owner = &collider.Owner();
    proxy->transform = &collider.Owner().GetTransform();
    proxy->serial = nextSerial++;
    proxy->bodyAboveKnown = false;  // a spare's answer was for another collider
    collider._proxy = proxy.get();
    proxy->registryIndex = colliders.size();
    colliders.push_back(std::move(proxy));
    // Every spare was once a live record, so there are never more spares than the records'
    // room: given that room now, a collider destroyed mid-run is kept without allocating.
    if (spareColliders.capacity() < colliders.capacity())
        spareColliders.reserve(colliders.capacity());
    return collider._proxy;
}

BodyProxy* PhysicsWorld::Track(RigidBody& body) {
    if (body._proxy) return body._proxy;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->isBody = true;
    proxy->body = &body;
    proxy->ref = Ref<RigidBody>(body);
    proxy->owner = &body.Owner();
    proxy->transform = &body.Owner().GetTransform();
    body._proxy = proxy.get();
    proxy->registryIndex = bodies.size();
    bodies.push_back(std::move(proxy));
    return body._proxy;
}

void PhysicsWorld::MarkDirty(ColliderProxy& proxy) {
    proxy.dirty = true;
    if (proxy.dirtyIndex >= 0) return;  // queued already (it may have been handled meanwhile)
    proxy.dirtyIndex = static_cast<int>(dirtyColliders.size());
    dirtyColliders.push_back(&proxy);
}

void PhysicsWorld::MarkDirty(BodyProxy& proxy) {
    proxy.dirty = true;
    if (proxy.dirtyIndex >= 0) return;
    proxy.dirtyIndex = static_cast<int>(dirtyBodies.size());
    dirtyBodies.push_back(&proxy);
}

BodyProxy* PhysicsWorld::BodyOf(const SceneObject& object) const {
    for (const auto& component : object.Components()) {
        if (component->IsReleased()) continue;
        // The answer its type keeps: no walk of the class hierarchy (dynamic_cast), and no
        // comparison of type names, which std::type_info's makes for every other type.
        auto* body = ComponentAs<RigidBody>(*component);
        if (!body) continue;
        if (body->_proxy && body->_proxy->enabled) return body->_proxy;
    }
    return nullptr;
}

BodyProxy* PhysicsWorld::AttachedBody(const ColliderProxy& proxy) const {
    if (proxy.body) return proxy.body;
    // The answer depends on the parents (a re-parenting moves the hierarchy revision), on their
    // components (so does a component added or destroyed) and on which bodies are enabled.
    const std::uint64_t hierarchy = proxy.owner->GetEngine().HierarchyRevision();
    if (proxy.bodyAboveKnown && proxy.bodyAboveHierarchy == hierarchy &&
        proxy.bodyAboveBodies == bodyRevision)
        return proxy.bodyAbove;
    // A collider below a body moves with it and belongs to it for reporting.
    BodyProxy* above = nullptr;
    for (const Transform* t = proxy.transform->Parent(); t && !above; t = t->Parent())
        above = BodyOf(t->Owner());
    proxy.bodyAbove = above;
    proxy.bodyAboveHierarchy = hierarchy;
    proxy.bodyAboveBodies = bodyRevision;
    proxy.bodyAboveKnown = true;
    return above;
}

void PhysicsWorld::RemoveFromWorld(ColliderProxy& proxy) {
    if (proxy.object && proxy.inWorld) {
        btCollisionObject* object = proxy.object->object.get();
        bullet->world.removeCollisionObject(object);
        auto& moving = bullet->world.moving;
        moving.erase(std::remove(moving.begin(), moving.end(), object), moving.end());
    }
    if (proxy.syncIndex >= 0) {
        const auto index = static_cast<std::size_t>(proxy.syncIndex);
        statics[index] = statics.back();
        statics[index].proxy->syncIndex = proxy.syncIndex;
        statics.pop_back();
        proxy.syncIndex = -1;
    }
    proxy.inWorld = false;
}

void PhysicsWorld::RemoveFromWorld(BodyProxy& proxy) {
    if (proxy.object && proxy.inWorld) {
        btRigidBody* rigid = proxy.object->Rigid();
        bullet->world.removeRigidBody(rigid);
        auto& moving = bullet->world.moving;
        moving.erase(std::remove(moving.begin(), moving.end(), rigid), moving.end());
        auto& kinematic = bullet->world.kinematic;
        kinematic.erase(std::remove(kinematic.begin(), kinematic.end(), rigid), kinematic.end());
        if (proxy.dynamic && !proxy.held) --dynamicCount;
    }
    proxy.inWorld = false;
}

void PhysicsWorld::DetachFromBody(ColliderProxy& proxy) {
    if (!proxy.body) return;
    BodyProxy& body = *proxy.body;
    auto drop = [&](std::vector<ColliderProxy*>& list) {
        list.erase(std::remove(list.begin(), list.end(), &proxy), list.end());
    };
    drop(body.solids);
    drop(body.triggers);
    proxy.body = nullptr;
    proxy.childIndex = -1;
    MarkDirty(body);
}

void PhysicsWorld::RebuildDirty() {
    // Bodies first: a body rebuild adopts the colliders of its object, which then need no
    // rebuild of their own.
    for (std::size_t i = 0; i < dirtyBodies.size(); ++i) {
        BodyProxy* body = dirtyBodies[i];
        if (!body) continue;  // forgotten while queued
        body->dirtyIndex = -1;
        if (!body->dirty) continue;
        body->dirty = false;
        RebuildBody(*body);
    }
    dirtyBodies.clear();
    for (std::size_t i = 0; i < dirtyColliders.size(); ++i) {
        ColliderProxy* proxy = dirtyColliders[i];
        if (!proxy) continue;    // forgotten while queued
        proxy->dirtyIndex = -1;  // a rebuild may queue it again
        if (!proxy->dirty) continue;
        proxy->dirty = false;
        if (!Refit(*proxy)) RebuildCollider(*proxy);
    }
    dirtyColliders.clear();
    AddPendingStatics();
    // A collider rebuild can hand a collider to a body (or take it away).
    if (!dirtyBodies.empty()) RebuildDirty();
}

void PhysicsWorld::AddPendingStatics() {
    std::vector<btCollisionObject*>& batch = pendingStatics;
    if (batch.empty()) return;
    btDiscreteDynamicsWorld& world = bullet->world;
    const auto add = [&world](btCollisionObject* object) {
        world.addCollisionObject(object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    };
    if (batch.size() >= STATIC_BATCH) {
        // A level's worth: one tree of them, built top down, goes into Bullet's tree of resting
        // proxies (see StaticBatchBroadphase), in the order they were built.
        bullet->broadphase.BeginStaticBatch();
        for (btCollisionObject* object : batch) add(object);
        bullet->broadphase.EndStaticBatch();
        batch.clear();
        return;
    }
    if (batch.size() > 2) {
        // Bullet's bounding volume tree places each new leaf next to its nearest neighbour, so
        // colliders added in their order along the road make a deep tree. Sorted along the track
        // and added in bit-reversed order (the middle, the quarters, the eighths...), they keep
        // it balanced.
        btVector3 low = batch.front()->getWorldTransform().getOrigin(), high = low;
        for (const btCollisionObject* o : batch) {
            low.setMin(o->getWorldTransform().getOrigin());
            high.setMax(o->getWorldTransform().getOrigin());
        }
        const int axis = (high - low).maxAxis();
        std::stable_sort(batch.begin(), batch.end(), [axis](const auto* a, const auto* b) {
            return a->getWorldTransform().getOrigin()[axis] <
                   b->getWorldTransform().getOrigin()[axis];
        });
        int bits = 0;
        while ((std::size_t{1} << bits) < batch.size()) ++bits;
        batchOrder.clear();
        for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
            std::size_t reversed = 0;
            for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1u) << (bits - 1 - b);
            if (reversed < batch.size()) batchOrder.push_back(batch[reversed]);
        }
        batch.swap(batchOrder);
    }
    for (btCollisionObject* object : batch) add(object);
    batch.clear();
}

void PhysicsWorld::RebuildCollider(ColliderProxy& proxy) {
    Collider& collider = *proxy.collider;
    BodyProxy* body =
        proxy.enabled && collider.Shape() != ColliderShape::Mesh ? BodyOf(*proxy.owner) : nullptr;
    if (body || proxy.body) {
        // Part of a body (or leaving one): the body owns the layout.
        RemoveFromWorld(proxy);
        if (proxy.body && proxy.body != body) DetachFromBody(proxy);
        if (body) MarkDirty(*body);
        return;
    }
    RemoveFromWorld(proxy);
    Retire(proxy.object, proxy.spareObject);
    if (!proxy.enabled) return;

    const glm::vec3 scale = proxy.transform->LossyScale();
    RebuildShape(proxy.shape, collider, scale);
    proxy.builtScale = scale;
    proxy.builtTrigger = collider.IsTrigger();
    if (!proxy.shape) return;

    btCollisionObject& object = MakeObject(proxy.object, proxy.spareObject);
    object.setCollisionShape(proxy.shape->shape.get());
    object.setUserPointer(static_cast<PhysicsHandle*>(&proxy));
    object.setWorldTransform(ColliderPose(*proxy.transform, collider, scale));
    const int response = proxy.builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    proxy.builtUnderBody = AttachedBody(proxy) != nullptr;
    if (proxy.builtUnderBody) {
        // Carried by a body above it: it must meet static colliders, as the body does.
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | response);
        object.forceActivationState(DISABLE_DEACTIVATION);
        bullet->world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                                         btBroadphaseProxy::AllFilter);
        bullet->world.moving.push_back(&object);
    } else {
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
        // Static colliders sleep: Bullet then leaves them out of its per-step work.
        object.forceActivationState(ISLAND_SLEEPING);
        pendingStatics.push_back(&object);  // into the world with the rest of the batch
    }
    proxy.inWorld = true;
    proxy.syncIndex = static_cast<int>(statics.size());
    proxy.builtInPass = rebuildPass;
    statics.push_back({proxy.transform, &proxy});
}

void PhysicsWorld::RebuildBody(BodyProxy& proxy) {
    RigidBody& body = *proxy.body;
    glm::vec3 velocity = body._velocity, angular = body._angularVelocity;
    RemoveFromWorld(proxy);
    for (ColliderProxy* trigger : proxy.triggers) RemoveFromWorld(*trigger);
    proxy.boundsCurrent = false;
    std::vector<ColliderProxy*>& previous = rebuiltParts;
    previous.assign(proxy.solids.begin(), proxy.solids.end());
    previous.insert(previous.end(), proxy.triggers.begin(), proxy.triggers.end());
    proxy.solids.clear();
    proxy.triggers.clear();
    Retire(proxy.object, proxy.spareObject);

    if (!proxy.enabled) {
        // Its colliders become static colliders again.
        for (ColliderProxy* c : previous) {
            c->body = nullptr;
            c->childIndex = -1;
            MarkDirty(*c);
        }
        return;
    }

    const glm::vec3 scale = proxy.transform->LossyScale();
    proxy.builtScale = scale;
    proxy.dynamic = !body._isKinematic;
    proxy.held = proxy.dynamic && HasAll(body._constraints, RigidBodyConstraints::FreezeAll);
    std::unique_ptr<BulletObject> built =
        proxy.spareObject ? std::move(proxy.spareObject) : std::make_unique<BulletObject>();
    RemakeCompound(*built);
    for (const auto& component : proxy.owner->Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || collider->IsReleased() || !collider->_proxy) continue;
        ColliderProxy& c = *collider->_proxy;
        if (c.dirty) c.dirty = false;  // handled here
        if (!c.enabled || collider->Shape() == ColliderShape::Mesh) {
            if (c.body == &proxy) c.body = nullptr;
            if (collider->Shape() == ColliderShape::Mesh && c.enabled) MarkDirty(c);
            continue;
        }
        RemoveFromWorld(c);
        Retire(c.object, c.spareObject);
        c.body = &proxy;
        c.builtScale = scale;
        c.builtTrigger = collider->IsTrigger();
        RebuildShape(c.shape, *collider, scale);
        if (!c.shape) continue;
        if (c.builtTrigger) {
            // Triggers follow the body as their own objects, so they push nothing.
            c.childIndex = -1;
            btCollisionObject& object = MakeObject(c.object, c.spareObject);
            object.setCollisionShape(c.shape->shape.get());
            object.setUserPointer(static_cast<PhysicsHandle*>(&c));
            object.setWorldTransform(ColliderPose(*c.transform, *collider, scale));
            object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object.forceActivationState(DISABLE_DEACTIVATION);
            bullet->world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                                             btBroadphaseProxy::AllFilter);
            if (!proxy.held) bullet->world.moving.push_back(&object);
            c.inWorld = true;
            proxy.triggers.push_back(&c);
        } else {
            c.childIndex = static_cast<int>(proxy.solids.size());
            btTransform local(btQuaternion::getIdentity(), ToBullet(collider->Center() * scale));
            built->compound->addChildShape(local, c.shape->shape.get());
            c.inWorld = true;
            proxy.solids.push_back(&c);
        }
    }
    // Colliders that were part of the body and are no longer on it.
    for (ColliderProxy* c : previous)
        if (c->body != &proxy) MarkDirty(*c);

    // One collider (the usual case) needs no compound: contacts with a compound cost Bullet an
    // allocation for every new pair.
    btCollisionShape* shape = built->compound.get();
    proxy.shapeOffset = glm::vec3(0.0f);
    if (proxy.solids.size() == 1) {
        shape = proxy.solids.front()->shape->shape.get();
        proxy.shapeOffset = proxy.solids.front()->collider->Center() * scale;
        built->spareCompound = std::move(built->compound);
    }
    const bool simulated = proxy.dynamic && !proxy.held;
    const float mass = simulated ? std::max(body._mass, MIN_MASS) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (simulated) {
        if (!proxy.solids.empty())
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = BodyPose(*proxy.transform, proxy.shapeOffset);
    btRigidBody* rigid = &Remake<btRigidBody>(built->object, info);
    rigid->setUserPointer(static_cast<PhysicsHandle*>(&proxy));
    rigid->setActivationState(DISABLE_DEACTIVATION);
    if (!simulated) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    if (proxy.solids.empty())
        rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    rigid->setLinearFactor(ToBullet(LinearFactor(body._constraints)));
    rigid->setAngularFactor(ToBullet(AngularFactor(body._constraints)));
    rigid->setDamping(DampingFor(body._drag, fixedDelta),
                      DampingFor(body._angularDrag, fixedDelta));
    bullet->world.addRigidBody(rigid, btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    rigid->setGravity(body._useGravity ? ToBullet(settings.gravity) : btVector3(0, 0, 0));
    if (simulated) {
        rigid->setLinearVelocity(ToBullet(velocity));
        rigid->setAngularVelocity(ToBullet(angular));
        ++dynamicCount;
    }
    if (!proxy.dynamic) bullet->world.kinematic.push_back(rigid);
    if (!proxy.held) bullet->world.moving.push_back(rigid);
    proxy.object = std::move(built);
    proxy.inWorld = true;
    proxy.lastPosition = proxy.transform->Position();
}

void PhysicsWorld::ReserveBullet(int contacts) {
    btCollisionWorld& world = bullet->world;
    const int objects = world.getNumCollisionObjects();
    // Room for as many overlaps, manifolds and objects again as the level has, and at least
    // `contacts` more: what a run reaches beyond the loaded level is new contacts and the objects
    // a rebuild adds.
    const int overlaps = std::max(2 * objects, objects + contacts);
    world.getCollisionObjectArray().reserve(objects + contacts);
    bullet->dispatcher.ReserveManifolds(
        std::max(bullet->dispatcher.getNumManifolds() * 2, overlaps / 2 + contacts));

    // The pair cache grows its hash tables only while it adds pairs: stand-in pairs take it to
    // the size wanted and leave again, last first, so the real pairs keep their order.
    btOverlappingPairCache& cache = *bullet->broadphase.getOverlappingPairCache();
    const int present = cache.getNumOverlappingPairs();
    const int standIns = overlaps - present;
    if (cache.getOverlappingPairArray().capacity() < overlaps && standIns > 0) {
        btCollisionObject standIn;  // no user pointer: the pair filter lets its pairs through
        const btVector3 zero(0, 0, 0);
        std::vector<btBroadphaseProxy> proxies(
            static_cast<std::size_t>(standIns + 1),
            btBroadphaseProxy(zero, zero, &standIn, btBroadphaseProxy::AllFilter,
                              btBroadphaseProxy::AllFilter));
        // Ids above any Bullet gives out in a process's life.
        int id = std::numeric_limits<int>::max();
        for (btBroadphaseProxy& p : proxies) p.m_uniqueId = id--;
        for (std::size_t i = 1; i < proxies.size(); ++i)
            cache.addOverlappingPair(&proxies[0], &proxies[i]);
        for (std::size_t i = proxies.size(); i-- > 1;)
            cache.removeOverlappingPair(&proxies[0], &proxies[i], &bullet->dispatcher);
    }

    // A body's collider that switches between trigger and solid moves between the body's lists
    // and needs its own collision object as a trigger: room and a spare object for each now.
    auto& moving = bullet->world.moving;
    moving.reserve(moving.size() + static_cast<std::size_t>(contacts));
    for (const auto& body : bodies) {
        if (!body->inWorld) continue;
        std::size_t parts = 0;
        for (const auto& component : body->owner->Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || !collider->_proxy || collider->Shape() == ColliderShape::Mesh)
                continue;
            ++parts;
            ColliderProxy& c = *collider->_proxy;
            if (c.body == body.get() && !c.object && !c.spareObject) {
                c.spareObject = std::make_unique<BulletObject>();
                c.spareObject->object = std::make_unique<btCollisionObject>();
            }
        }
        body->solids.reserve(parts);
        body->triggers.reserve(parts);
        if (rebuiltParts.capacity() < parts) rebuiltParts.reserve(parts);
    }

    // Spare memory for what moves and rebuilds take and give back within a step: broadphase
    // tree nodes (two a leaf) and proxies, one contact manifold's worth of points.
    BulletHeap::Reserve(sizeof(btDbvtNode), static_cast<std::size_t>(4 * contacts));
    BulletHeap::Reserve(sizeof(btDbvtProxy), static_cast<std::size_t>(contacts));
}

void PhysicsWorld::ForgetContactsOf(btCollisionObject& object) {
    if (btBroadphaseProxy* handle = object.getBroadphaseHandle())
        bullet->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            handle, bullet->world.getDispatcher());
}

void PhysicsWorld::RefreshBounds(BodyProxy& proxy) {
    TrackedDynamicsWorld& world = bullet->world;
    world.updateSingleAabb(proxy.object->object.get());
    for (ColliderProxy* trigger : proxy.triggers)
        world.updateSingleAabb(trigger->object->object.get());
    proxy.boundsCurrent = true;
}

bool PhysicsWorld::KeepBounds(BodyProxy& proxy, const btTransform& pose) {
    // The same bits of the same world transform and shape give Bullet the same box: refreshing
    // it would only be the broadphase's bookkeeping, which KeepUnmoved does. A trigger has a
    // box of its own (and a rebuild of its own), so a body with triggers is refreshed in full.
    if (!proxy.boundsCurrent || !proxy.triggers.empty()) return false;
    if (!SameBits(proxy.object->Rigid()->getWorldTransform(), pose)) return false;
    return bullet->broadphase.KeepUnmoved(proxy.object->object->getBroadphaseHandle());
}

bool PhysicsWorld::Rescale(ColliderProxy& proxy, const glm::vec3& scale) {
    if (proxy.dirty || proxy.body || !proxy.inWorld || !proxy.object || !proxy.shape) return false;
    if (!ResizeShape(*proxy.shape, *proxy.collider, scale)) return false;
    proxy.builtScale = scale;
    btCollisionObject& object = *proxy.object->object;
    object.setWorldTransform(ColliderPose(*proxy.transform, *proxy.collider, scale));
    ForgetContactsOf(object);
    bullet->world.updateSingleAabb(&object);
    return true;
}

bool PhysicsWorld::Refit(ColliderProxy& proxy) {
    const Collider& collider = *proxy.collider;
    if (!proxy.enabled || !proxy.shape || collider.IsTrigger() != proxy.builtTrigger) return false;
    BodyProxy* body = collider.Shape() != ColliderShape::Mesh ? BodyOf(*proxy.owner) : nullptr;
    if (body != proxy.body) return false;  // joins or leaves a body
    if (body) return Rescale(*body, body->transform->LossyScale());
    if ((AttachedBody(proxy) != nullptr) != proxy.builtUnderBody) return false;
    return Rescale(proxy, proxy.transform->LossyScale());
}

bool PhysicsWorld::Rescale(BodyProxy& proxy, const glm::vec3& scale) {
    if (proxy.dirty || !proxy.inWorld || !proxy.object) return false;
    for (const ColliderProxy* c : proxy.solids)
        if (c->dirty || !c->shape) return false;
    for (const ColliderProxy* c : proxy.triggers)
        if (c->dirty || !c->shape || !c->object) return false;
    // Resize everything or nothing: check that every shape can be resized before the first is.
    for (ColliderProxy* c : proxy.solids)
        if (!ResizeShape(*c->shape, *c->collider, scale)) return false;
    for (ColliderProxy* c : proxy.triggers)
        if (!ResizeShape(*c->shape, *c->collider, scale)) return false;
    proxy.builtScale = scale;
    btCompoundShape* compound = proxy.object->compound.get();
    for (std::size_t i = 0; i < proxy.solids.size(); ++i) {
        ColliderProxy& c = *proxy.solids[i];
        c.builtScale = scale;
        if (compound) {
            const btTransform local(btQuaternion::getIdentity(),
                                    ToBullet(c.collider->Center() * scale));
            compound->updateChildTransform(static_cast<int>(i), local, false);
        }
    }
    if (compound) compound->recalculateLocalAabb();
    if (proxy.solids.size() == 1)
        proxy.shapeOffset = proxy.solids.front()->collider->Center() * scale;
    btRigidBody* rigid = proxy.object->Rigid();
    const bool simulated = proxy.dynamic && !proxy.held;
    if (simulated) {
        const float mass = std::max(proxy.body->_mass, MIN_MASS);
        btVector3 inertia = btVector3(1, 1, 1) * (0.4f * mass);
        if (!proxy.solids.empty()) rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
        rigid->updateInertiaTensor();
    }
    const btTransform pose = BodyPose(*proxy.transform, proxy.shapeOffset);
    rigid->setWorldTransform(pose);
    if (simulated) rigid->setInterpolationWorldTransform(pose);
    ForgetContactsOf(*rigid);
    for (ColliderProxy* trigger : proxy.triggers) {
        trigger->builtScale = scale;
        btCollisionObject& object = *trigger->object->object;
        object.setWorldTransform(ColliderPose(*proxy.transform, *trigger->collider, scale));
        ForgetContactsOf(object);
    }
    if (proxy.held) RefreshBounds(proxy);
    // As after a rebuild: the body starts from where it is now, not from a move.
    proxy.lastPosition = proxy.transform->Position();
    return true;
}

void PhysicsWorld::Forget(ColliderProxy& proxy) {
    FlushPairsOf(proxy);
    RemoveFromWorld(proxy);
    if (proxy.body) {
        // The body's Bullet object uses this collider's shape: out of the world it goes until the
        // rebuild at the next step, so nothing reaches the shape once it is freed.
        RemoveFromWorld(*proxy.body);
        for (ColliderProxy* trigger : proxy.body->triggers) RemoveFromWorld(*trigger);
        DetachFromBody(proxy);
    }
    proxy.dirty = false;
    if (proxy.dirtyIndex >= 0) dirtyColliders[static_cast<std::size_t>(proxy.dirtyIndex)] = nullptr;
    proxy.collider->_proxy = nullptr;
    KeepSpare(ForgetRecord(colliders, proxy.registryIndex));  // clears the proxy: last
}

void PhysicsWorld::KeepSpare(std::unique_ptr<ColliderProxy> record) {
    std::unique_ptr<BulletShape> shape = std::move(record->shape);
    // A mesh shape holds its triangles and is rebuilt from the collider's own anyway.
    if (shape && shape->mesh) shape.reset();
    Retire(record->object, record->spareObject);
    std::unique_ptr<BulletObject> object = std::move(record->spareObject);
    *record = ColliderProxy{};
    record->shape = std::move(shape);
    record->spareObject = std::move(object);
    spareColliders.push_back(std::move(record));
}

template <class Proxy>
std::unique_ptr<Proxy> PhysicsWorld::ForgetRecord(std::vector<std::unique_ptr<Proxy>>& records,
                                                  std::size_t index) {
    // Swap and pop: a level's thousands of colliders go in time linear in their number.
    if (index + 1 != records.size()) {
        std::swap(records[index], records.back());
        records[index]->registryIndex = index;
    }
    std::unique_ptr<Proxy> record = std::move(records.back());
    records.pop_back();
    return record;
}

void PhysicsWorld::Forget(BodyProxy& proxy) {
    proxy.enabled = false;
    ++bodyRevision;
    RebuildBody(proxy);  // hands the colliders back as static ones
    proxy.dirty = false;
    if (proxy.dirtyIndex >= 0) dirtyBodies[static_cast<std::size_t>(proxy.dirtyIndex)] = nullptr;
    // The rebuild above handed its parts back; only colliders of its own object can name it.
    for (const auto& component : proxy.owner->Components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()))
            if (collider->_proxy && collider->_proxy->body == &proxy)
                collider->_proxy->body = nullptr;
    proxy.body->_proxy = nullptr;
    ForgetRecord(bodies, proxy.registryIndex);
}

// --- PhysicsWorld: the step --------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (dt != fixedDelta) {
        fixedDelta = dt;
        for (auto& body : bodies) MarkDirty(*body);  // damping depends on the step
    }
    ++rebuildPass;
    RebuildDirty();
    if (bulletReserve > 0) ReserveBullet(std::exchange(bulletReserve, 0));
    SyncTransforms();
    ApplySprings();
    Simulate();
    WriteBack();
    GatherContacts();
    Dispatch();
    ++stats.steps;
    stats.colliders = static_cast<int>(colliders.size());
    stats.dynamicBodies = dynamicCount;
}

void PhysicsWorld::SyncTransforms() {
    int synced = 0;
    btDiscreteDynamicsWorld& world = bullet->world;
    // Standalone colliders: most never move, so this loop only reads a flag per collider.
    for (const StaticSyncEntry& entry : statics) {
        if (!entry.transform->HasChanged()) continue;
        ColliderProxy& proxy = *entry.proxy;
        movedTransforms.push_back(entry.transform);
        if (proxy.builtInPass == rebuildPass) {
            // Built by this step's rebuild, just now: where its transform is, at its scale and
            // with the body it has. A level's thousands of new colliders skip the comparison.
            ++synced;
            continue;
        }
        const glm::vec3 scale = entry.transform->LossyScale();
        // A moved collider may have been re-parented under a body or away from one.
        if ((AttachedBody(proxy) != nullptr) != proxy.builtUnderBody) {
            MarkDirty(proxy);  // rebuilt below, after the loop
            continue;
        }
        if (scale != proxy.builtScale) {
            if (!Rescale(proxy, scale)) MarkDirty(proxy);
            continue;
        }
        btCollisionObject* object = proxy.object->object.get();
        const btTransform pose = ColliderPose(*entry.transform, *proxy.collider, scale);
        // Telling the broadphase of a pose it has would only reshuffle Bullet's bookkeeping of
        // resting leaves.
        if (!(object->getWorldTransform() == pose)) {
            object->setWorldTransform(pose);
            world.updateSingleAabb(object);
        }
        ++synced;
    }
    for (auto& body : bodies) {
        if (!body->inWorld) continue;
        if (body->transform->HasChanged()) {
            movedTransforms.push_back(body->transform);
            const glm::vec3 scale = body->transform->LossyScale();
            if (scale != body->builtScale) {
                // A growing or melting body keeps its Bullet body and broadphase proxy.
                if (Rescale(*body, scale)) {
                    PushBodyState(*body);
                } else {
                    MarkDirty(*body);
                }
                continue;
            }
            btRigidBody* rigid = body->object->Rigid();
            const btTransform pose = BodyPose(*body->transform, body->shapeOffset);
            // A held body's transform is often written with the values it has.
            const bool unmoved = body->held && KeepBounds(*body, pose);
            rigid->setWorldTransform(pose);
            if (body->dynamic && !body->held) rigid->setInterpolationWorldTransform(pose);
            for (ColliderProxy* trigger : body->triggers)
                trigger->object->object->setWorldTransform(
                    ColliderPose(*body->transform, *trigger->collider, trigger->builtScale));
            if (body->held && !unmoved) RefreshBounds(*body);
            ++synced;
        }
        PushBodyState(*body);
    }
    // Rebuilds that the moves asked for (a new scale) happen now, so this step sees them.
    if (!dirtyColliders.empty() || !dirtyBodies.empty()) {
        RebuildDirty();
        for (auto& body : bodies)
            if (body->inWorld) PushBodyState(*body);
    }
    for (Transform* t : movedTransforms) t->ClearChanged();
    movedTransforms.clear();
    stats.synced = synced;
}

void PhysicsWorld::PushBodyState(BodyProxy& proxy) {
    RigidBody& body = *proxy.body;
    btRigidBody* rigid = proxy.object->Rigid();
    if (proxy.held) {
        // Frozen on every axis: velocities and pushes come to nothing, as they would through
        // Bullet's zero axis factors.
        body._velocity = body._angularVelocity = {};
        body._pendingForce = body._pendingAcceleration = body._pendingVelocityChange = {};
        body._pendingTorque = body._pendingAngularImpulse = body._pendingAngularVelocityChange = {};
        body._velocitySet = false;
        return;
    }
    if (!proxy.dynamic) {
        // Kinematic: its velocity is what its transform did over the step.
        const glm::vec3 position = proxy.transform->Position();
        body._velocity = (position - proxy.lastPosition) / fixedDelta;
        proxy.lastPosition = position;
        body._pendingForce = body._pendingAcceleration = body._pendingVelocityChange = {};
        body._pendingTorque = body._pendingAngularImpulse = body._pendingAngularVelocityChange = {};
        body._velocitySet = false;
        return;
    }
    const glm::vec3 linearFactor = LinearFactor(body._constraints);
    const glm::vec3 angularFactor = AngularFactor(body._constraints);
    glm::vec3 velocity =
        body._velocitySet ? body._velocity : FromBullet(rigid->getLinearVelocity());
    glm::vec3 angular =
        body._velocitySet ? body._angularVelocity : FromBullet(rigid->getAngularVelocity());
    velocity += body._pendingVelocityChange;
    angular += body._pendingAngularVelocityChange;
    rigid->setLinearVelocity(ToBullet(velocity * linearFactor));
    rigid->setAngularVelocity(ToBullet(angular * angularFactor));
    const float mass = std::max(body._mass, MIN_MASS);
    const glm::vec3 force = body._pendingForce + body._pendingAcceleration * mass;
    if (force != glm::vec3(0.0f)) rigid->applyCentralForce(ToBullet(force));
    if (body._pendingTorque != glm::vec3(0.0f)) rigid->applyTorque(ToBullet(body._pendingTorque));
    if (body._pendingAngularImpulse != glm::vec3(0.0f))
        rigid->applyTorqueImpulse(ToBullet(body._pendingAngularImpulse));
    body._pendingForce = body._pendingAcceleration = body._pendingVelocityChange = {};
    body._pendingTorque = body._pendingAngularImpulse = body._pendingAngularVelocityChange = {};
    body._velocitySet = false;
}

void PhysicsWorld::ApplySprings() {
    for (SpringJoint* joint : joints) {
        if (!Participates(*joint)) continue;
        BodyProxy* own = BodyOf(joint->Owner());
        RigidBody* connectedBody = joint->ConnectedBody();
        BodyProxy* other = connectedBody && connectedBody->_proxy && connectedBody->_proxy->inWorld
                               ? connectedBody->_proxy
                               : nullptr;
        if (!own || !own->inWorld) continue;
        const glm::vec3 a = joint->WorldAnchor();
        const glm::vec3 b = joint->WorldConnectedAnchor();
        const glm::vec3 delta = b - a;
        const float distance = glm::length(delta);
        if (distance < 1e-6f) continue;
        const glm::vec3 direction = delta / distance;
        float excess = 0.0f;
        if (distance > joint->MaxDistance())
            excess = distance - joint->MaxDistance();
        else if (distance < joint->MinDistance())
            excess = distance - joint->MinDistance();
        btRigidBody* rigidA = own->object->Rigid();
        btRigidBody* rigidB = other ? other->object->Rigid() : nullptr;
        const btVector3 relA = ToBullet(a) - rigidA->getCenterOfMassPosition();
        glm::vec3 velocityA = FromBullet(rigidA->getVelocityInLocalPoint(relA));
        glm::vec3 velocityB{0.0f};
        btVector3 relB(0, 0, 0);
        if (rigidB) {
            relB = ToBullet(b) - rigidB->getCenterOfMassPosition();
            velocityB = other->dynamic ? FromBullet(rigidB->getVelocityInLocalPoint(relB))
                                       : other->body->_velocity;
        }
        if (!own->dynamic) velocityA = own->body->_velocity;
        // Damping acts on the closing speed whenever the spring is stretched or compressed.
        const float closing = glm::dot(velocityB - velocityA, direction);
        const float magnitude =
            joint->Spring() * excess + (excess != 0.0f ? joint->Damper() * closing : 0.0f);
        if (magnitude == 0.0f) continue;
        const btVector3 force = ToBullet(direction * magnitude);
        if (own->dynamic) rigidA->applyForce(force, relA);
        if (rigidB && other->dynamic) rigidB->applyForce(-force, relB);
    }
}

void PhysicsWorld::Simulate() {
    TrackedDynamicsWorld& world = bullet->world;
    if (dynamicCount > 0) {
        // One step of exactly the fixed length: no sub-steps, no interpolation.
        world.stepSimulation(fixedDelta, 0, fixedDelta);
    } else {
        // Nothing to integrate: collision detection alone.
        world.performDiscreteCollisionDetection();
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& body : bodies) {
        if (!body->inWorld || !body->dynamic || body->held) continue;
        btRigidBody* rigid = body->object->Rigid();
        const btTransform& pose = rigid->getWorldTransform();
        const glm::quat rotation = FromBullet(pose.getRotation());
        body->transform->SetPositionAndRotation(
            FromBullet(pose.getOrigin()) - rotation * body->shapeOffset, rotation);
        body->transform->ClearChanged();
        body->body->_velocity = FromBullet(rigid->getLinearVelocity());
        body->body->_angularVelocity = FromBullet(rigid->getAngularVelocity());
        body->lastPosition = body->transform->Position();
        for (ColliderProxy* trigger : body->triggers)
            trigger->object->object->setWorldTransform(
                ColliderPose(*body->transform, *trigger->collider, trigger->builtScale));
    }
}

// --- contacts ----------------------------------------------------------------------------------

ColliderProxy* PhysicsWorld::Resolve(const void* userPointer, int childIndex) const {
    const auto* handle = static_cast<const PhysicsHandle*>(userPointer);
    if (!handle) return nullptr;
    if (!handle->isBody)
        return const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(handle));
    const auto* body = static_cast<const BodyProxy*>(handle);
    if (body->solids.empty()) return nullptr;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->solids.size())
        childIndex = 0;
    return body->solids[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::Reportable(const ColliderProxy& a, const ColliderProxy& b, bool& trigger) const {
    if (!a.enabled || !b.enabled || !a.inWorld || !b.inWorld) return false;
    // A collider on its way out ends its contacts now rather than at the end of the frame.
    if (Leaving(a) || Leaving(b)) return false;
    trigger = a.builtTrigger || b.builtTrigger;
    const BodyProxy* bodyA = AttachedBody(a);
    const BodyProxy* bodyB = AttachedBody(b);
    if (trigger) return bodyA || bodyB;
    return (bodyA && bodyA->dynamic) || (bodyB && bodyB->dynamic);
}

glm::vec3 PhysicsWorld::VelocityOf(const ColliderProxy& proxy) const {
    const BodyProxy* body = AttachedBody(proxy);
    return body ? body->body->_velocity : glm::vec3(0.0f);
}

PairRecord& PhysicsWorld::FindOrAddPair(ColliderProxy* a, ColliderProxy* b, bool trigger) {
    for (std::size_t i = 0; i < pairCount; ++i) {
        PairRecord& pair = pairs[i];
        if (pair.a == a && pair.b == b && pair.trigger == trigger) return pair;
    }
    if (pairCount == pairs.size()) pairs.emplace_back();
    PairRecord& pair = pairs[pairCount++];
    pair.a = a;
    pair.b = b;
    pair.refA = a->ref;
    pair.refB = b->ref;
    pair.trigger = trigger;
    pair.touching = false;
    pair.enteredA = false;
    pair.enteredB = false;
    pair.contactsA.clear();
    pair.contactsB.clear();
    return pair;
}

void PhysicsWorld::RemovePairAt(std::size_t index) {
    if (index + 1 != pairCount) std::swap(pairs[index], pairs[pairCount - 1]);
    --pairCount;
}

void PhysicsWorld::GatherContacts() {
    for (std::size_t i = 0; i < pairCount; ++i) {
        pairs[i].touching = false;
        pairs[i].contactsA.clear();
        pairs[i].contactsB.clear();
    }
    btCollisionDispatcher& dispatcher = bullet->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const void* user0 = manifold->getBody0()->getUserPointer();
        const void* user1 = manifold->getBody1()->getUserPointer();
        // One manifold is one pair of colliders (a compound body has one per child), so the
        // pair is resolved at its first touching point.
        PairRecord* pair = nullptr;
        bool swapped = false;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > TOUCH_DISTANCE) continue;
            if (!pair) {
                ColliderProxy* c0 = Resolve(user0, point.m_index0);
                ColliderProxy* c1 = Resolve(user1, point.m_index1);
                if (!c0 || !c1 || c0 == c1) break;
                bool trigger = false;
                if (!Reportable(*c0, *c1, trigger)) break;
                swapped = c1->serial < c0->serial;
                ColliderProxy* a = swapped ? c1 : c0;
                ColliderProxy* b = swapped ? c0 : c1;
                pair = &FindOrAddPair(a, b, trigger);
                if (!pair->touching) {
                    pair->touching = true;
                    pair->relativeVelocityA = VelocityOf(*b) - VelocityOf(*a);
                }
            }
            // Bullet's normal points from body 1 to body 0.
            const glm::vec3 normalTo0 = FromBullet(point.m_normalWorldOnB);
            const glm::vec3 where = 0.5f * (FromBullet(point.getPositionWorldOnA()) +
                                            FromBullet(point.getPositionWorldOnB()));
            const float separation = point.getDistance();
            const glm::vec3 normalToA = swapped ? -normalTo0 : normalTo0;
            pair->contactsA.push_back(
                {where, normalToA, separation, pair->a->collider, pair->b->collider});
            pair->contactsB.push_back(
                {where, -normalToA, separation, pair->b->collider, pair->a->collider});
        }
    }
    int touching = 0;
    for (std::size_t i = 0; i < pairCount; ++i) touching += pairs[i].touching ? 1 : 0;
    stats.touchingPairs = touching;
}

void PhysicsWorld::RaiseExit(PairRecord& pair) {
    const bool toA = std::exchange(pair.enteredA, false);
    const bool toB = std::exchange(pair.enteredB, false);
    Collider* a = pair.refA.Get();
    Collider* b = pair.refB.Get();
    if (!a || !b) return;
    if (pair.trigger) {
        if (toA)
            RaiseOn(a->Owner(), [&](Component& c) {
                if (Collider* other = pair.refB.Get()) c.OnTriggerExit(*other);
            });
        if (toB)
            RaiseOn(b->Owner(), [&](Component& c) {
                if (Collider* other = pair.refA.Get()) c.OnTriggerExit(*other);
            });
    } else {
        const glm::vec3 relative = pair.relativeVelocityA;
        if (toA)
            RaiseOn(a->Owner(), [&](Component& c) {
                if (Collider* other = pair.refB.Get())
                    c.OnCollisionEnd(Collision(*other, {}, relative));
            });
        if (toB)
            RaiseOn(b->Owner(), [&](Component& c) {
                if (Collider* other = pair.refA.Get())
                    c.OnCollisionEnd(Collision(*other, {}, -relative));
            });
    }
}

void PhysicsWorld::Dispatch() {
    dispatching = true;
    // Ends first, so a collider switched between trigger and solid exits before it enters again.
    for (std::size_t i = 0; i < pairCount;) {
        if (pairs[i].touching) {
            ++i;
            continue;
        }
        RaiseExit(pairs[i]);
        RemovePairAt(i);
    }
    const std::size_t count = pairCount;
    for (std::size_t i = 0; i < count && i < pairCount; ++i) {
        PairRecord& pair = pairs[i];
        // A callback may disable or destroy either collider; the rest of this step's calls then
        // skip the pair, and its exit follows (at the next step, or in the destruction pass) to
        // each side that heard the enter.
        auto live = [&] {
            return pair.a->enabled && pair.b->enabled && pair.refA && pair.refB &&
                   !Leaving(*pair.a) && !Leaving(*pair.b);
        };
        // `entering`: raise only on a side not yet told, and note that it now is.
        auto raise = [&](bool entering, auto&& call) {
            if (!live()) return;
            if (!entering || !pair.enteredA) {
                pair.enteredA = true;
                RaiseOn(*pair.a->owner, [&](Component& c) {
                    if (live()) call(c, *pair.b->collider, pair.contactsA, pair.relativeVelocityA);
                });
            }
            if (!live()) return;
            if (!entering || !pair.enteredB) {
                pair.enteredB = true;
                RaiseOn(*pair.b->owner, [&](Component& c) {
                    if (live()) call(c, *pair.a->collider, pair.contactsB, -pair.relativeVelocityA);
                });
            }
        };
        if (pair.trigger) {
            raise(true, [](Component& c, Collider& other, auto&, const glm::vec3&) {
                c.OnTriggerEnter(other);
            });
            raise(false, [](Component& c, Collider& other, auto&, const glm::vec3&) {
                c.OnTriggerStay(other);
            });
        } else {
            raise(true, [](Component& c, Collider& other, auto& contacts, const glm::vec3& v) {
                c.OnCollisionEnter(Collision(other, contacts, v));
            });
            raise(false, [](Component& c, Collider& other, auto& contacts, const glm::vec3& v) {
                c.OnCollisionStay(Collision(other, contacts, v));
            });
        }
    }
    dispatching = false;
}

void PhysicsWorld::FlushPairsOf(const ColliderProxy& proxy) {
    for (std::size_t i = 0; i < pairCount;) {
        if (pairs[i].a != &proxy && pairs[i].b != &proxy) {
            ++i;
            continue;
        }
        RaiseExit(pairs[i]);
        RemovePairAt(i);
    }
}

// --- PhysicsSystem -----------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(PhysicsSettings settings)
    : _world(std::make_unique<PhysicsWorld>(settings)) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Find(Engine& engine) {
    return engine.GetSystem<PhysicsSystem>();
}

void PhysicsSystem::OnPhysicsStep(Engine&, float fixedDelta) {
    _world->Step(fixedDelta);
}

const PhysicsSettings& PhysicsSystem::Settings() const {
    return _world->settings;
}

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
    _world->settings.gravity = gravity;
    _world->bullet->world.setGravity(ToBullet(gravity));
    for (auto& body : _world->bodies)
        if (body->inWorld && body->body->_useGravity)
            body->object->Rigid()->setGravity(ToBullet(gravity));
}

const PhysicsStepStats& PhysicsSystem::LastStepStats() const {
    return _world->stats;
}

void PhysicsSystem::ColliderEnabled(Collider& collider) {
    ColliderProxy* proxy = _world->Track(collider);
    proxy->enabled = true;
    _world->MarkDirty(*proxy);
}

void PhysicsSystem::ColliderDisabled(Collider& collider) {
    ColliderProxy* proxy = collider._proxy;
    if (!proxy) return;
    proxy->enabled = false;
    // Out of the world at once, so ray casts stop seeing it; its contacts end at the next step.
    _world->RemoveFromWorld(*proxy);
    if (proxy->body) {
        _world->MarkDirty(*proxy->body);
    }
    _world->MarkDirty(*proxy);
}

void PhysicsSystem::ColliderDestroyed(Collider& collider) {
    if (ColliderProxy* proxy = collider._proxy) _world->Forget(*proxy);
}

void PhysicsSystem::ReserveContacts(int pairs) {
    auto& records = _world->pairs;
    const std::size_t wanted = static_cast<std::size_t>(std::max(pairs, 0));
    if (records.size() < wanted) records.resize(wanted);
    // A Bullet manifold holds at most four points; a pair sees them from both sides.
    for (PairRecord& pair : records) {
        pair.contactsA.reserve(4);
        pair.contactsB.reserve(4);
    }
    // Bullet's room is made once the level's colliders are in its world, at the next step.
    _world->bulletReserve = std::max(_world->bulletReserve, pairs);
}

void PhysicsSystem::ColliderChanged(Collider& collider) {
    if (ColliderProxy* proxy = collider._proxy) _world->MarkDirty(*proxy);
}

void PhysicsSystem::MeshVerticesMoved(MeshCollider& collider,
                                      std::span<const std::uint32_t> indices) {
    ColliderProxy* proxy = collider._proxy;
    if (!proxy || proxy->dirty) return;  // not built yet, or rebuilt from the new data anyway
    if (!_world->RefitMesh(*proxy, indices)) _world->MarkDirty(*proxy);
}

void PhysicsSystem::BodyEnabled(RigidBody& body) {
    BodyProxy* proxy = _world->Track(body);
    proxy->enabled = true;
    ++_world->bodyRevision;
    _world->MarkDirty(*proxy);
}

void PhysicsSystem::BodyDisabled(RigidBody& body) {
    BodyProxy* proxy = body._proxy;
    if (!proxy) return;
    proxy->enabled = false;
    ++_world->bodyRevision;
    _world->MarkDirty(*proxy);
}

void PhysicsSystem::BodyDestroyed(RigidBody& body) {
    if (BodyProxy* proxy = body._proxy) _world->Forget(*proxy);
}

void PhysicsSystem::BodyChanged(RigidBody& body) {
    if (BodyProxy* proxy = body._proxy) _world->MarkDirty(*proxy);
}

void PhysicsSystem::JointEnabled(SpringJoint& joint) {
    if (joint._tracked) return;
    joint._tracked = true;
    _world->joints.push_back(&joint);
}

void PhysicsSystem::JointDisabled(SpringJoint& joint) {
    if (!joint._tracked) return;
    joint._tracked = false;
    auto& joints = _world->joints;
    joints.erase(std::remove(joints.begin(), joints.end(), &joint), joints.end());
}

// --- ray casts ---------------------------------------------------------------------------------

namespace {

struct RayCollector final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world = nullptr;
    std::uint32_t layerMask = ALL_LAYERS;
    bool triggers = false;
    const SceneObject* ignore = nullptr;
    btVector3 from, to;
    std::vector<RaycastHit>* hits = nullptr;
    bool nearestOnly = false;

    bool Accepts(const ColliderProxy& proxy) const {
        if (!proxy.enabled || !proxy.inWorld) return false;
        if (proxy.builtTrigger && !triggers) return false;
        if (ignore && proxy.owner == ignore) return false;
        return (LayerBit(proxy.owner->Layer()) & layerMask) != 0;
    }

    /// Leaves out, before Bullet's narrow phase, an object whose every hit addSingleResult would
    /// drop (a body with several solids may hold some it keeps and is always tested): the hits
    /// kept, their order and the closest fraction are what they were, without the ray's test
    /// against the shapes of the jelly itself or of the layers and triggers it does not ask for.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* handle = static_cast<const PhysicsHandle*>(object->getUserPointer());
        if (!handle) return false;
        if (!handle->isBody) return Accepts(*static_cast<const ColliderProxy*>(handle));
        const auto& solids = static_cast<const BodyProxy*>(handle)->solids;
        if (solids.empty()) return false;
        return solids.size() > 1 || Accepts(*solids.front());
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const void* user = result.m_collisionObject->getUserPointer();
        const auto* handle = static_cast<const PhysicsHandle*>(user);
        ColliderProxy* proxy = world->Resolve(user, handle && handle->isBody ? child : -1);
        if (!proxy || !Accepts(*proxy)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = FromBullet(from.lerp(to, result.m_hitFraction));
        hit.normal = glm::normalize(FromBullet(normal));
        hit.distance = result.m_hitFraction * (to - from).length();
        hit.collider = proxy->collider;
        if (nearestOnly) {
            if (hits->empty())
                hits->push_back(hit);
            else if (hit.distance < hits->front().distance)
                hits->front() = hit;
            m_closestHitFraction = result.m_hitFraction;
        } else {
            hits->push_back(hit);
        }
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;
    }
};

}  // namespace

std::size_t PhysicsSystem::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, std::uint32_t layerMask,
                                      std::vector<RaycastHit>& hits, TriggerQuery triggers,
                                      const SceneObject* ignore) const {
    hits.clear();
    const float length = glm::length(direction);
    if (length < 1e-9f || !(maxDistance > 0.0f)) return 0;
    const glm::vec3 end = origin + direction / length * maxDistance;
    RayCollector collector;
    collector.world = _world.get();
    collector.layerMask = layerMask;
    collector.triggers = triggers == TriggerQuery::Collide;
    collector.ignore = ignore;
    collector.from = ToBullet(origin);
    collector.to = ToBullet(end);
    collector.hits = &hits;
    _world->bullet->world.rayTest(collector.from, collector.to, collector);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits.size();
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            std::uint32_t layerMask, RaycastHit& hit, TriggerQuery triggers) const {
    std::vector<RaycastHit>& scratch = _world->rayScratch;
    scratch.clear();
    const float length = glm::length(direction);
    if (length < 1e-9f || !(maxDistance > 0.0f)) return false;
    RayCollector collector;
    collector.world = _world.get();
    collector.layerMask = layerMask;
    collector.triggers = triggers == TriggerQuery::Collide;
    collector.from = ToBullet(origin);
    collector.to = ToBullet(origin + direction / length * maxDistance);
    collector.hits = &scratch;
    collector.nearestOnly = true;
    _world->bullet->world.rayTest(collector.from, collector.to, collector);
    if (scratch.empty()) return false;
    hit = scratch.front();
    return true;
}

}  // namespace engine
