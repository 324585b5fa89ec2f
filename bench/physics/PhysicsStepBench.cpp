// One physics step over a track of 500 static colliders (surfaces and triggers) with one
// kinematic capsule running along it, against Bullet's own collision detection of the same scene
// tuned as Bullet allows (static objects asleep, no forced bounds updates), and untuned for
// reference. Also counts heap allocations per step in steady state: operator new (our code and
// the standard library) and Bullet's own allocator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "bench/physics/StepMeasure.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

// --- allocation counting ---------------------------------------------------------------------

// operator new is counted by the bench allocator (bench/common); Bullet's heap's system
// allocations here.
namespace physics_bench {
std::atomic<std::uint64_t> g_bulletAllocs{0};
}  // namespace physics_bench

using physics_bench::g_bulletAllocs;

namespace {
void* BulletAlloc(size_t size) {
    g_bulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

namespace {

// --- the scene -------------------------------------------------------------------------------

constexpr int SURFACES = 250;  // solid track pieces, 2 m long, the capsule slides over them
constexpr int TRIGGERS = 250;  // pickups and hazards beside and on the track
constexpr float STEP = 0.02f;
constexpr float SPEED = 10.0f;  // m/s along the track
constexpr float TRACK_LENGTH = 2.0f * SURFACES;

struct Placement {
    glm::vec3 position;
    glm::vec3 size;
    bool trigger;
};

std::vector<Placement> Scene() {
    std::vector<Placement> scene;
    for (int i = 0; i < SURFACES; ++i)
        scene.push_back({{0, -0.1f, 2.0f * static_cast<float>(i) + 1.0f}, {4, 0.2f, 2}, false});
    for (int i = 0; i < TRIGGERS; ++i) {
        // Every other one on the capsule's line, the rest off to the sides.
        const float x = i % 2 == 0 ? 0.0f : (i % 4 == 1 ? 3.0f : -3.0f);
        scene.push_back({{x, 0.6f, 2.0f * static_cast<float>(i) + 0.5f}, {0.6f, 0.6f, 0.6f}, true});
    }
    return scene;
}

/// The capsule's centre at a step: there and back along the track, its foot on the surface.
glm::vec3 CapsuleAt(std::uint64_t step) {
    const float lap = 2.0f * TRACK_LENGTH;
    float d = std::fmod(static_cast<float>(step) * SPEED * STEP, lap);
    if (d > TRACK_LENGTH) d = lap - d;
    return {0.0f, 0.95f, d};
}

using physics_bench::TriggerCounter;

struct EngineScene {
    EngineScene() {
        engine::RegisterPhysicsTypes();
        engine::RegisterType<TriggerCounter>("TriggerCounter");
        physics = &engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        for (const Placement& p : Scene()) {
            engine::SceneObject& o = engine.CreateObject("Piece");
            o.GetTransform().SetPosition(p.position);
            auto* box = o.AddComponent<engine::BoxCollider>();
            box->SetSize(p.size);
            box->SetTrigger(p.trigger);
        }
        capsule = &engine.CreateObject("Capsule");
        auto* shape = capsule->AddComponent<engine::CapsuleCollider>();
        shape->SetRadius(0.5f);
        shape->SetHeight(2.0f);
        capsule->AddComponent<engine::RigidBody>()->SetKinematic(true);
        counter = capsule->AddComponent<TriggerCounter>();
    }
    void Step() {
        capsule->GetTransform().SetPosition(CapsuleAt(step++));
        physics->OnPhysicsStep(engine, STEP);
    }

    engine::Engine engine;
    engine::PhysicsSystem* physics = nullptr;
    engine::SceneObject* capsule = nullptr;
    TriggerCounter* counter = nullptr;
    std::uint64_t step = 0;
};

struct BulletScene {
    explicit BulletScene(bool tuned)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        world.setForceUpdateAllAabbs(!tuned);
        for (const Placement& p : Scene()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) *
                                                          btScalar(0.5)));
            // The same margin rule as the engine's boxes: thin surfaces get a thinner margin.
            shapes.back()->setMargin(
                std::min(0.04f, 0.25f * std::min({p.size.x, p.size.y, p.size.z})));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(btTransform(
                btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                      (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            if (tuned) object->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(
                object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(object));
        }
        capsuleShape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
        capsule = std::make_unique<btCollisionObject>();
        capsule->setCollisionShape(capsuleShape.get());
        capsule->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        capsule->forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(capsule.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }
    ~BulletScene() {
        world.removeCollisionObject(capsule.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Step() {
        const glm::vec3 p = CapsuleAt(step++);
        capsule->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.performDiscreteCollisionDetection();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btCollisionShape> capsuleShape;
    std::unique_ptr<btCollisionObject> capsule;
    std::uint64_t step = 0;
};

using physics_bench::Measure;

void EnginePhysicsStep(benchmark::State& state) {
    EngineScene scene;
    Measure(state, scene);
    state.counters["trigger_events_per_step"] =
        static_cast<double>(scene.counter->events) / static_cast<double>(scene.step);
}

void BulletCollisionTuned(benchmark::State& state) {
    BulletScene scene(true);
    Measure(state, scene);
}

void BulletCollisionUntuned(benchmark::State& state) {
    BulletScene scene(false);
    Measure(state, scene);
}

BENCHMARK(EnginePhysicsStep)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BulletCollisionTuned)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BulletCollisionUntuned)->Repetitions(5)->ReportAggregatesOnly(true);

/// Prints the runs as usual, then the ratio of the engine's step to the tuned peer (medians).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("EnginePhysicsStep", "BulletCollisionTuned",
              "physics step / tuned Bullet collision detection");
        for (const auto& [name, time] : medians)
            if (name.rfind("LevelPhysicsStep/", 0) == 0)
                Ratio(name, "BulletLevelStep/" + name.substr(name.find('/') + 1),
                      name + " / tuned Bullet on the same colliders");
    }
    void Ratio(const std::string& oursName, const std::string& peerName, const std::string& label) {
        const auto ours = medians.find(oursName);
        const auto peer = medians.find(peerName);
        if (ours != medians.end() && peer != medians.end())
            std::printf("%s = %.2f (goal <= 1.30)\n", label.c_str(), ours->second / peer->second);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    // The engine's Bullet heap serves both the engine's world and Bullet's own scenes here, so
    // both sides are measured with one allocator; what it takes from the system is counted.
    engine::BulletHeap::SetSystemAllocator(BulletAlloc, BulletFree);
    engine::BulletHeap::Install();
    // The game's log lines would measure the terminal, not the step.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    physics_bench::RegisterLevelBenchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
