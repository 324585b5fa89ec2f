// One physics step of the busiest shipped level (the one with the most colliders) as the game
// builds it: every track object's collider, the frozen bodies of the solid hazards, the kinematic
// jelly with its spring-hung top body, and the jelly's downward ray. The jelly runs the level
// there and back. The peer is Bullet's own dynamics world holding the same shapes at the same
// places, tuned as Bullet allows (static objects and frozen bodies asleep, no forced bounds
// updates), with the same spring force, step and ray cast. The game's components stay out of
// it: they are disabled, so the level keeps its shape while the step is measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "app/src/GameRuntime.h"
#include "app/src/HostOptions.h"
#include "bench/physics/StepMeasure.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/jelly/ColDetect.h"

namespace fs = std::filesystem;

namespace physics_bench {
namespace {

constexpr float STEP = 0.02f;
// At STEP seconds a step the jelly advances 6.5 * 0.02 = 0.13 units.
constexpr float RUN_SPEED = 6.5f;  // the runner's speed, units per second
constexpr float RAY_LENGTH = 2.0f;
// 6000 steps cover 780 units, which is more than the 600 of such a lap, so the jelly has met the
// whole track at least once by then.
constexpr int LEVEL_WARM_UP = 6000;  // a lap there and back over a 300-unit level

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
// Bullet takes w last, while glm's own constructor takes it first, so the parts are passed by
// name.
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

/// The shipped game playing one level, frozen after its start: the game's own components are
/// disabled, the physics stays.
class FrozenLevel {
public:
    // Loads the level, lets it start, collects the pointers the steps need and then switches off
    // the game's components. On failure the runtime is dropped before any of those pointers is
    // set, so they stay null and Ok() is false. The folder name depends only on process and level,
    // so two instances of one level must not live at the same time: each would delete the other's
    // files.
    explicit FrozenLevel(int levelIndex)
        : _dataDir(fs::temp_directory_path() /
                   ("wobble-physics-bench-" + std::to_string(::getpid()) + "-" +
                    std::to_string(levelIndex))) {
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        // The stream is a temporary, so the file is closed and complete before the runtime below
        // is prepared.
        std::ofstream(_dataDir / "prefs.json") << "{\"CurrentLevel\": " << levelIndex << "}";
        app::HostOptions options;
        options.headless = true;
        options.dataDir = _dataDir;
        options.scene = "1";
        _runtime = std::make_unique<app::GameRuntime>(options);
        if (!_runtime->Prepare(_error) || !_runtime->LoadFirstScene(_error)) {
            _runtime.reset();
            return;
        }
        // Three frames let the scene start before its objects are looked up.
        for (int i = 0; i < 3; ++i) Engine().Tick(1.0f / 60.0f);
        if (const auto* manager =
                Engine().FindFirstObjectOfType<tz::vesk::game::LevelManager>(true))
            totalLevels = manager->TotalLevels();
        // Level and jelly must exist, and the level must name both its spline and its runner,
        // because each step places the jelly through them.
        const auto* level = Engine().FindFirstObjectOfType<tz::vesk::game::Level>();
        const auto* jelly = Engine().FindFirstObjectOfType<ColDetect>();
        if (!level || !jelly || !level->levelSpline.Get() || !level->playerFollower.Get()) {
            _error = "the level has no spline, runner or jelly";
            _runtime.reset();
            return;
        }
        spline = level->levelSpline.Get();
        follower = level->playerFollower.Get();
        body = &jelly->Owner();
        physics = engine::PhysicsSystem::Find(Engine());
        const auto* layers = engine::Services::Get<engine::LayerTable>();
        // One bit per layer: if the two names were layers 8 and 9, the mask would be 0x300.
        // Without a layer table the ray accepts every layer.
        rayMask = layers ? (1u << layers->NameToLayer("Positive")) |
                               (1u << layers->NameToLayer("Negative"))
                         : 0xFFFFFFFFu;
        // Nothing but the physics runs from here on: no game reaction changes the level (a
        // grinder's catch would otherwise end the run and take the jelly's collider away).
        for (engine::Component* component : Engine().FindObjectsOfType<engine::Component>(true))
            if (!dynamic_cast<engine::Collider*>(component) &&
                !dynamic_cast<engine::RigidBody*>(component) &&
                !dynamic_cast<engine::SpringJoint*>(component) &&
                !dynamic_cast<engine::Transform*>(component) &&
                !dynamic_cast<engine::Spline*>(component))
                component->SetEnabled(false);
        // The steps place the runner themselves with SetFraction, so its position must depend on
        // the step count alone.
        follower->SetFollow(false);
        // Added after the loop above, which would otherwise have disabled it with the other
        // components.
        counter = body->AddComponent<TriggerCounter>();
        // Room for 16 hits up front, so the vector need not grow during the steps for that many.
        hits.reserve(16);
    }
    // The game goes first, while its data folder still exists; the members would be destroyed only
    // after this body, when the folder is gone. The error code keeps a failed removal from
    // throwing out of a destructor.
    ~FrozenLevel() {
        _runtime.reset();
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }
    bool Ok() const { return _runtime != nullptr; }
    const std::string& Error() const { return _error; }
    // Call only while Ok() is true, since the runtime is null after a failed load.
    engine::Engine& Engine() { return _runtime->Engine(); }

    /// The fraction of the spline at a step: there and back, at the runner's speed.
    float FractionAt(std::uint64_t step) const {
        // On a 300-unit spline a lap is 600 units. Step 1000 is at 130 units, a fraction of 0.433;
        // step 3000 is at 390, past the end, so it folds back to 210 and gives 0.7; step 5000 is
        // at 650, which wraps to 50 and gives 0.167. The spline's length must be above zero.
        const float length = spline->Length();
        const float lap = 2.0f * length;
        float d = std::fmod(static_cast<float>(step) * RUN_SPEED * STEP, lap);
        if (d > length) d = lap - d;
        return d / length;
    }
    // Comes from the statistics of the last physics step, so it describes the world only once a
    // step has run.
    int ColliderCount() const { return physics->LastStepStats().colliders; }

    // These pointers refer to objects of the running game and are valid only as long as this
    // FrozenLevel lives.
    engine::Spline* spline = nullptr;
    engine::SplineFollower* follower = nullptr;
    engine::SceneObject* body = nullptr;
    engine::PhysicsSystem* physics = nullptr;
    TriggerCounter* counter = nullptr;
    std::uint32_t rayMask = 0;
    std::vector<engine::RaycastHit> hits;
    int totalLevels = 0;  ///< the levels the game's level list holds

private:
    fs::path _dataDir;
    std::unique_ptr<app::GameRuntime> _runtime;
    std::string _error;
};

// The engine's side of the comparison. It offers the same Step() as BulletLevel, so both go
// through the same Measure.
struct EngineLevel {
    explicit EngineLevel(FrozenLevel& frozen) : level(frozen) {}
    void Step() {
        // The jelly is moved before the physics step, so the step and the ray after it both see
        // this step's position.
        level.follower->SetFraction(level.FractionAt(step++), false);
        level.physics->OnPhysicsStep(level.Engine(), STEP);
        level.physics->RaycastAll(level.body->GetTransform().Position(), {0, -1, 0}, RAY_LENGTH,
                                  level.rayMask, level.hits, engine::TriggerQuery::Collide,
                                  level.body);
    }
    FrozenLevel& level;
    std::uint64_t step = 0;
};

/// The same colliders and bodies in Bullet's own dynamics world.
struct BulletLevel {
    // Copies the active colliders of the frozen level into the Bullet world once, then adds the
    // jelly and its top body by hand. Later changes to the level's colliders do not reach this
    // world; Step carries over only the jelly's pose.
    explicit BulletLevel(FrozenLevel& frozen)
        : level(frozen),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        // Bullet then refreshes the bounds of active objects only, which is why the track objects
        // below are put to sleep and the jelly is kept awake.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        for (engine::Collider* collider : level.Engine().FindObjectsOfType<engine::Collider>()) {
            if (!collider->IsActiveAndEnabled()) continue;
            engine::SceneObject& owner = collider->Owner();
            if (&owner == level.body) continue;  // the jelly is added below
            btCollisionShape* shape = ShapeOf(*collider);
            // ShapeOf gives null for a mesh without a full triangle and for kinds it does not
            // handle; such colliders are left out.
            if (!shape) continue;
            const engine::Transform& t = owner.GetTransform();
            const bool isMesh = collider->Shape() == engine::ColliderShape::Mesh;
            // ShapeOf already puts mesh vertices in world space, so a mesh stays at the identity;
            // the owner's pose would move it twice.
            btTransform pose = isMesh ? btTransform::getIdentity()
                                      : btTransform(Bt(t.Rotation()), Bt(t.Position()));
            // The centre is in the owner's local space, so it is scaled and then turned. For an
            // unrotated owner scaled (1.5, 0.1, 1.2), a centre of (0, 0.5, 0) lifts the shape by
            // 0.05.
            if (!isMesh)
                pose.setOrigin(pose.getOrigin() +
                               Bt(t.TransformDirection(collider->Center() * t.LossyScale())));
            const int group = layerGroup(owner);
            // Triggers still report overlaps but push nothing.
            const int response =
                collider->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            // A mesh collider takes the static branch even when its owner has a body, because
            // Bullet's BVH triangle mesh shape is meant for static objects.
            if (const engine::RigidBody* rb = owner.GetComponent<engine::RigidBody>();
                rb && !isMesh) {
                // The solid hazards' bodies: dynamic, frozen on every axis, asleep until touched.
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
                info.m_startWorldTransform = pose;
                auto rigid = std::make_unique<btRigidBody>(info);
                // The mass of 1 makes Bullet treat the body as dynamic, while the zero factors
                // cancel every push and turn, so it keeps its pose.
                rigid->setLinearFactor(btVector3(0, 0, 0));
                rigid->setAngularFactor(btVector3(0, 0, 0));
                rigid->setGravity(btVector3(0, 0, 0));
                rigid->setCollisionFlags(rigid->getCollisionFlags() | response);
                rigid->forceActivationState(ISLAND_SLEEPING);
                world.addRigidBody(rigid.get(), group, btBroadphaseProxy::AllFilter);
                // The world holds plain pointers; this vector owns the bodies.
                bodies.push_back(std::move(rigid));
            } else {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape);
                object->setWorldTransform(pose);
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
                // A new collision object starts active, and Bullet would then recompute its bounds
                // at every step although it never moves.
                object->forceActivationState(ISLAND_SLEEPING);
                // Filtering needs both sides to agree, so clearing the static bit from the mask
                // keeps two objects of the static group from ever forming a pair. Objects in the
                // strip group are not covered by that bit.
                world.addCollisionObject(
                    object.get(), group,
                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                objects.push_back(std::move(object));
            }
        }
        // The jelly: a kinematic capsule, and its top body hanging on a spring above it.
        const auto* capsule = level.body->GetComponent<engine::CapsuleCollider>();
        btCollisionShape* jellyShape = capsule ? ShapeOf(*capsule) : nullptr;
        if (!jellyShape) jellyShape = Keep(std::make_unique<btCapsuleShape>(0.25f, 0.5f));
        btRigidBody::btRigidBodyConstructionInfo jellyInfo(0.0f, nullptr, jellyShape);
        jelly = std::make_unique<btRigidBody>(jellyInfo);
        // Kinematic with zero mass: the jelly goes where Step puts it, and no force or contact
        // moves it.
        jelly->setCollisionFlags(jelly->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        // Must come before the body is added: Bullet puts a zero-mass body to sleep on adding it,
        // and this state withstands that. Asleep, the jelly would move while its bounds stayed
        // behind.
        jelly->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(jelly.get(), btBroadphaseProxy::KinematicFilter,
                           btBroadphaseProxy::AllFilter);
        spring = level.body->GetComponentInChildren<engine::SpringJoint>();
        // Without a spring in the level, the stiffness and damping keep their member defaults of
        // 60 and 3.
        if (spring) {
            springStiffness = spring->Spring();
            springDamper = spring->Damper();
        }
        btCollisionShape* topShape = Keep(std::make_unique<btSphereShape>(0.05f));
        const float topMass = 0.5f;
        btVector3 inertia(0, 0, 0);
        topShape->calculateLocalInertia(topMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo topInfo(topMass, nullptr, topShape, inertia);
        topInfo.m_linearDamping = 0.0f;
        top = std::make_unique<btRigidBody>(topInfo);
        // The top body touches things without being pushed by them, so only the spring force
        // drives it.
        top->setCollisionFlags(top->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        top->setAngularFactor(btVector3(0, 0, 0));
        top->setGravity(btVector3(0, 0, 0));
        top->setActivationState(DISABLE_DEACTIVATION);
        // Starts the top where the game has it. Left at the world's origin, it would be hauled
        // across the level by a huge force in the first step.
        if (spring)
            top->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), Bt(spring->GetTransform().Position())));
        world.addRigidBody(top.get());
        // Adding a body gives it the world's gravity, so the zero has to be set again afterwards.
        top->setGravity(btVector3(0, 0, 0));
        ray.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
        // The ray sees the strip group only. The jelly is in the kinematic group and the top in
        // the default one, so a ray that starts inside the jelly does not report either of them.
        ray.m_collisionFilterMask = stripGroup;
    }
    // The bodies, objects and shapes are declared after the world and so are destroyed before it.
    // They are taken out first, or the world's destructor would follow pointers to freed objects.
    ~BulletLevel() {
        world.removeRigidBody(top.get());
        world.removeRigidBody(jelly.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    /// Strips (what the jelly's ray looks for) get a group of their own, as layers filter them.
    int layerGroup(const engine::SceneObject& owner) const {
        // With a mask of 0x300, an owner on layer 8 gets group 64 and one on layer 0 gets the
        // static group. The value must match stripGroup, which the ray filters by.
        return (level.rayMask >> owner.Layer()) & 1u ? (1 << 6) : btBroadphaseProxy::StaticFilter;
    }

    // Takes ownership and returns the plain pointer Bullet wants. Growth of the vector moves the
    // owners, not the shapes, so earlier pointers stay valid.
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    btCollisionShape* ShapeOf(const engine::Collider& collider) {
        const engine::Transform& t = collider.GetTransform();
        // A mirrored object has a negative scale, but sizes must be positive.
        const glm::vec3 s = glm::abs(t.LossyScale());
        switch (collider.Shape()) {
            case engine::ColliderShape::Box: {
                const auto& box = static_cast<const engine::BoxCollider&>(collider);
                // Bullet wants half extents: a unit box scaled (1.5, 0.1, 1.2) becomes (0.75,
                // 0.05, 0.6). The floor keeps a flat box from having no thickness.
                const glm::vec3 half = glm::max(box.Size() * s * 0.5f, glm::vec3(1e-3f));
                auto shape = std::make_unique<btBoxShape>(Bt(half));
                // The margin must stay inside the box, so it is at most half of the thinnest half
                // extent: 0.025 for a half height of 0.05, and 0.04 from a half height of 0.08
                // upwards.
                shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
                return Keep(std::move(shape));
            }
            case engine::ColliderShape::Sphere: {
                const auto& sphere = static_cast<const engine::SphereCollider&>(collider);
                // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under
                // scale (1, 2, 1.5) becomes 1.
                return Keep(
                    std::make_unique<btSphereShape>(sphere.Radius() * std::max({s.x, s.y, s.z})));
            }
            case engine::ColliderShape::Capsule: {
                const auto& capsule = static_cast<const engine::CapsuleCollider&>(collider);
                const int axis = static_cast<int>(capsule.Direction());
                // The radius grows with the larger scale of the two axes across the capsule, the
                // height with the scale along it.
                const float across = axis == 0   ? std::max(s.y, s.z)
                                     : axis == 1 ? std::max(s.x, s.z)
                                                 : std::max(s.x, s.y);
                const float radius = capsule.Radius() * across;
                // The collider's height includes the round ends and Bullet's does not: height 2
                // with radius 0.5 leaves a cylinder of 1. A capsule shorter than its two ends is
                // clamped to 0 and becomes a sphere.
                const float cylinder = std::max(capsule.Height() * s[axis] - 2.0f * radius, 0.0f);
                // Bullet's plain capsule stands along y; x and z have classes of their own.
                if (axis == 0) return Keep(std::make_unique<btCapsuleShapeX>(radius, cylinder));
                if (axis == 2) return Keep(std::make_unique<btCapsuleShapeZ>(radius, cylinder));
                return Keep(std::make_unique<btCapsuleShape>(radius, cylinder));
            }
            case engine::ColliderShape::Mesh: {
                const auto& mesh = static_cast<const engine::MeshCollider&>(collider);
                if (mesh.Triangles().size() < 3) return nullptr;
                auto triangles = std::make_unique<btTriangleMesh>();
                const glm::mat4 toWorld = t.LocalToWorld();
                const auto& v = mesh.Vertices();
                const auto& idx = mesh.Triangles();
                const auto toBullet = [&](int i) {
                    return Bt(glm::vec3(toWorld * glm::vec4(v[static_cast<std::size_t>(i)], 1.0f)));
                };
                // Three indices make a triangle, and an incomplete group at the end is ignored: 7
                // indices give 2 triangles.
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
                    triangles->addTriangle(toBullet(idx[i]), toBullet(idx[i + 1]),
                                           toBullet(idx[i + 2]));
                auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
                // The shape only points to the triangle data, so the data has to live on here as
                // long as the shape is used.
                meshes.push_back(std::move(triangles));
                return Keep(std::move(shape));
            }
        }
        return nullptr;
    }

    // Places the jelly, applies the spring force, steps the world and casts the ray, in that
    // order, so that the step uses this step's pose and force. The engine's own physics is not
    // stepped here.
    void Step() {
        // The same path as the engine's runner: the follower's placement of the jelly.
        level.follower->SetFraction(level.FractionAt(step++), false);
        const engine::Transform& t = level.body->GetTransform();
        const btTransform pose(Bt(t.Rotation()), Bt(t.Position()));
        jelly->setWorldTransform(pose);
        // The spring: pull the top towards its rest point above the jelly.
        const btVector3 anchor = pose.getOrigin() + btVector3(0, 1.2f * t.LossyScale().y, 0);
        // With stiffness 60 and damping 3, a top at rest 0.1 units from the anchor is pulled with
        // a force of 6. If it already moves towards the anchor at 0.5 units per second, closing is
        // -0.5 and the force drops to 4.5.
        const btVector3 delta = anchor - top->getCenterOfMassPosition();
        const btScalar stretch = delta.length();
        // At the anchor there is no direction to pull in, and the division would be by zero.
        if (stretch > 1e-6f) {
            const btVector3 direction = delta / stretch;
            const btScalar closing = -top->getLinearVelocity().dot(direction);
            top->applyCentralForce(direction *
                                   (springStiffness * stretch + springDamper * closing));
        }
        // Zero substeps make Bullet run exactly one step of the given length, without gathering
        // leftover time. It clears the applied forces afterwards, so the spring force has to be
        // given anew at each step.
        world.stepSimulation(STEP, 0, STEP);
        // One callback kept for the whole run, its arrays emptied but not freed: tuned.
        ray.m_rayFromWorld = pose.getOrigin();
        ray.m_rayToWorld = pose.getOrigin() - btVector3(0, RAY_LENGTH, 0);
        ray.m_collisionObject = nullptr;
        ray.m_closestHitFraction = 1.0f;
        // Bullet appends its hits, so without emptying the arrays the old ones would be counted
        // again: with 2 hits a step, the third step would add 6 to rayHits.
        ray.m_collisionObjects.resize(0);
        ray.m_hitFractions.resize(0);
        ray.m_hitNormalWorld.resize(0);
        ray.m_hitPointWorld.resize(0);
        world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        rayHits += ray.m_collisionObjects.size();
    }

    FrozenLevel& level;
    // The world takes pointers to the four members before it, so they must be declared first: they
    // are then built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btRigidBody> jelly;
    std::unique_ptr<btRigidBody> top;
    const engine::SpringJoint* spring = nullptr;
    btScalar springStiffness = 60.0f;
    btScalar springDamper = 3.0f;
    // Bit 6 lies just above the bits Bullet's built-in filter groups use, so strips are not
    // mistaken for one of those.
    int stripGroup = 1 << 6;
    btCollisionWorld::AllHitsRayResultCallback ray{btVector3(0, 0, 0), btVector3(0, -1, 0)};
    std::uint64_t step = 0;
    std::size_t rayHits = 0;
};

void LevelPhysicsStep(benchmark::State& state, int level) {
    FrozenLevel frozen(level);
    if (!frozen.Ok()) {
        state.SkipWithError(frozen.Error().c_str());
        return;
    }
    // Declared after the level it refers to, so it is destroyed before it.
    EngineLevel scene(frozen);
    Measure(state, scene, LEVEL_WARM_UP);
    state.counters["colliders"] = frozen.ColliderCount();
    // Divides by the scene's own step count, which includes steps run outside the timed
    // iterations.
    state.counters["contact_events_per_step"] =
        static_cast<double>(frozen.counter->events) / static_cast<double>(scene.step);
}

void BulletLevelStep(benchmark::State& state, int level) {
    FrozenLevel frozen(level);
    if (!frozen.Ok()) {
        state.SkipWithError(frozen.Error().c_str());
        return;
    }
    BulletLevel scene(frozen);
    Measure(state, scene, LEVEL_WARM_UP);
    // Counts the converted colliders plus two, the jelly and its top body.
    state.counters["objects"] = static_cast<double>(scene.world.getNumCollisionObjects());
}

}  // namespace

// Loads the levels one after another to compare them, then registers both benchmarks for the
// winner. If no level loads, nothing is registered.
void RegisterLevelBenchmarks() {
    // The busiest level: the one whose physics world tracks the most colliders.
    int busiest = -1;
    int most = -1;
    // The real number is known only once a level has loaded, so the loop starts with one level and
    // its bound grows from the first probe.
    int levels = 1;
    for (int level = 0; level < levels; ++level) {
        FrozenLevel probe(level);
        if (!probe.Ok()) continue;
        levels = std::max(levels, probe.totalLevels);
        // Runs one physics step so that the collider count read next is up to date.
        probe.physics->OnPhysicsStep(probe.Engine(), STEP);
        // On a tie the earlier level stays, and since the count starts at -1, even a level without
        // colliders can be chosen.
        if (probe.ColliderCount() > most) {
            most = probe.ColliderCount();
            busiest = level;
        }
    }
    if (busiest < 0) return;
    // Names count from 1 while indices count from 0, so index 0 is reported as level1.
    const std::string suffix = "level" + std::to_string(busiest + 1);
    benchmark::RegisterBenchmark(("LevelPhysicsStep/" + suffix).c_str(), LevelPhysicsStep, busiest)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(("BulletLevelStep/" + suffix).c_str(), BulletLevelStep, busiest)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace physics_bench
