// Dentable surfaces: the dent's shape and bound, recovery, the worker's results matching the main
// thread's to the bit, the physics mesh following the dents, and surfaces destroyed mid-job.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/deform/DeformSystem.h"
#include "engine/deform/DeformTypes.h"
#include "engine/deform/InteractiveSurface.h"
#include "engine/deform/MeshColliderRefresher.h"
#include "engine/deform/RaycastReporter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

namespace engine::testing {
namespace {

// Seconds per tick. Recovery is given per second, so the amounts quoted in these tests are the
// rate times 0.02.
constexpr float FRAME = 0.02f;

/// A 4 × 4 surface of 40 × 40 cells at the origin and a "jelly" above it whose ray dents it.
class SurfaceWorld {
public:
    // Without `withSystem`, `deform` stays null and the surface works with no DeformSystem in the
    // engine. The component types are registered before objects that use them are made.
    explicit SurfaceWorld(bool multithreaded, bool withSystem = true) {
        RegisterPhysicsTypes();
        RegisterDeformTypes();
        RegisterRenderTypes();
        physics = &engine.AddSystem(std::make_unique<PhysicsSystem>());
        if (withSystem) deform = &DeformSystem::Of(engine);
        SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<MeshRenderer>()->SetMesh(MeshKind::Plane);
        surface = ground.AddComponent<InteractiveSurface>();
        // 40 × 40 cells have 41 × 41 vertices, 0.1 apart. Vertex (column, row) has index row × 41
        // + column, with x growing along a row, so the centre is 20 × 41 + 20 = 840.
        surface->SetGrid({4.0f, 4.0f}, 40, 40);
        surface->SetShape({.radius = 0.5f, .depth = 0.02f, .maxDepth = 0.1f});
        surface->SetMultithreaded(multithreaded);
        refresher = ground.AddComponent<MeshColliderRefresher>();
        jelly = &engine.CreateObject("Jelly");
        jelly->GetTransform().SetPosition({0, 1, 0});
        ray = jelly->AddComponent<RaycastReporter>();
        ray->SetLength(3.0f);
        // The lambda reads the `surface` member at each report, not a copy of the pointer. A test
        // that destroys the surface must set the member to null, or a later ray would reach a dead
        // component.
        ray->AddRaycastListener(*surface, [this](RaycastReporter& r) {
            if (surface) surface->ModifyMesh(r);
        });
    }

    /// One frame with the jelly at (x, 1, z).
    void FrameAt(float x, float z) {
        jelly->GetTransform().SetPosition({x, 1, z});
        engine.Tick(FRAME);
    }

    // Owns the systems and components that the pointers below refer to. They are plain borrowed
    // pointers and hold only as long as their objects live in this engine.
    Engine engine;
    PhysicsSystem* physics = nullptr;
    DeformSystem* deform = nullptr;
    InteractiveSurface* surface = nullptr;
    MeshColliderRefresher* refresher = nullptr;
    SceneObject* jelly = nullptr;
    RaycastReporter* ray = nullptr;
};

/// The height of the surface under (x, z), as a downward ray meets it.
float HeightAt(const PhysicsSystem& physics, float x, float z) {
    RaycastHit hit;
    // The ray starts at y = 2 and reaches down to y = -3. A miss gives NAN, for which every
    // comparison is false, so EXPECT_NEAR and EXPECT_LT fail instead of passing by accident.
    if (!physics.Raycast({x, 2, z}, {0, -1, 0}, 5.0f, ALL_LAYERS, hit)) return NAN;
    return hit.point.y;
}

TEST(InteractiveSurfaceTest, ADentIsDeepestUnderTheHitFadesWithDistanceAndStopsAtItsRadius) {
    SurfaceWorld world(false);
    world.FrameAt(5, 5);  // start: the mesh is made; the jelly is off the surface
    // A copy, to be compared with the dented mesh later; `positions` below is a reference to the
    // live one.
    const std::vector<glm::vec3> flat = world.surface->Positions();
    world.FrameAt(0, 0);
    const auto& positions = world.surface->Positions();
    ASSERT_EQ(positions.size(), 41u * 41u);
    const float centre = -positions[20 * 41 + 20].y;
    EXPECT_FLOAT_EQ(centre, 0.02f);
    EXPECT_FLOAT_EQ(world.surface->Deepest(), centre);
    float previous = centre;
    // Walks along the middle row from x = 0.1 to x = 1.0. The radius of 0.5 is reached at column
    // 25, so both branches below are run.
    for (int x = 21; x <= 30; ++x) {
        const std::size_t v = 20 * 41 + static_cast<std::size_t>(x);
        const glm::vec3& p = positions[v];
        SCOPED_TRACE(p.x);
        EXPECT_EQ(p.x, flat[v].x) << "dents only sink";
        EXPECT_EQ(p.z, flat[v].z);
        const float depth = -p.y;
        if (p.x >= 0.5f) {
            EXPECT_EQ(depth, 0.0f) << "outside the radius nothing moves";
        } else {
            // The dent falls off as (1 - (d/r)²)². At x = 0.3 that is (1 - 0.36)² = 0.4096, a
            // depth of about 0.0082 against 0.02 at the centre.
            const float t = 1.0f - (p.x / 0.5f) * (p.x / 0.5f);
            EXPECT_NEAR(depth, 0.02f * t * t, 1e-6f);
            EXPECT_LT(depth, previous);
        }
        previous = depth;
    }
    // The normals lean towards the dent's centre on its flanks.
    EXPECT_LT(world.surface->Normals()[20 * 41 + 23].x, 0.0f);
}

TEST(InteractiveSurfaceTest, RepeatedDentsNeverPassTheBound) {
    SurfaceWorld world(false);
    // The hit is in the middle of a cell, about 0.07 from the four nearest vertices, so one dent
    // sinks them by about 0.019. Six dents would pass 0.1 if nothing held them back.
    for (int i = 0; i < 30; ++i) world.FrameAt(0.05f, 0.05f);
    // Shows that dents went on long after the bound was reached; otherwise the bound could hold
    // just because the ray had stopped hitting.
    EXPECT_GT(world.surface->Dents(), 20);
    EXPECT_FLOAT_EQ(world.surface->Deepest(), 0.1f);
    for (const glm::vec3& p : world.surface->Positions()) EXPECT_GE(p.y, -0.1f);
}

TEST(InteractiveSurfaceTest, DentsRiseBackWithRecovery) {
    SurfaceWorld world(true);
    world.surface->SetRecoveryRate(0.5f);  // 0.01 a frame
    for (int i = 0; i < 6; ++i) world.FrameAt(0, 0);
    const float dented = world.surface->Deepest();
    EXPECT_GT(dented, 0.0f);
    world.FrameAt(3, 3);  // off the surface: no more dents
    EXPECT_LT(world.surface->Deepest(), dented);
    // The depth is at most 0.1 and 20 frames give back up to 0.2, so there is time to spare. The
    // result must be exactly 0: recovery stops at the flat surface without overshooting.
    for (int i = 0; i < 20; ++i) world.FrameAt(3, 3);
    EXPECT_EQ(world.surface->Deepest(), 0.0f);
    for (const glm::vec3& p : world.surface->Positions()) EXPECT_EQ(p.y, 0.0f);
}

TEST(InteractiveSurfaceTest, WorkerAndMainThreadGiveTheSameMeshToTheBit) {
    auto run = [](bool multithreaded) {
        SurfaceWorld world(multithreaded);
        world.surface->SetRecoveryRate(0.05f);
        // A winding path that stays on the surface: x within ±1.5, z from -1.8 to 1.77. A recovery
        // of 0.001 a frame runs along with it, so both kinds of change are compared.
        for (int i = 0; i < 120; ++i) {
            const float t = static_cast<float>(i) * 0.05f;
            world.FrameAt(1.5f * std::sin(t), -1.8f + 0.03f * static_cast<float>(i));
        }
        // Proves that the two runs really took different routes. Were the worker never started,
        // the comparison below would test the main thread against itself.
        EXPECT_EQ(world.deform->Stats().workerStarted, multithreaded);
        // Returned by value, because the world and its surface end with this lambda.
        return std::make_pair(world.surface->Positions(), world.surface->Normals());
    };
    const auto [mainPositions, mainNormals] = run(false);
    const auto [workerPositions, workerNormals] = run(true);
    ASSERT_EQ(mainPositions.size(), workerPositions.size());
    // Bytes are compared, not floats: == would take 0.0 and -0.0 for equal.
    EXPECT_EQ(std::memcmp(mainPositions.data(), workerPositions.data(),
                          mainPositions.size() * sizeof(glm::vec3)),
              0);
    EXPECT_EQ(std::memcmp(mainNormals.data(), workerNormals.data(),
                          mainNormals.size() * sizeof(glm::vec3)),
              0);
}

TEST(InteractiveSurfaceTest, ResultsReachTheSceneAtTheEndOfTheFrame) {
    SurfaceWorld world(true);
    world.FrameAt(5, 5);
    // Posted in the update phase, not yet applied: nothing dented until the frame ends.
    world.surface->DentAt({0, 0, 0});
    // The mesh that the scene reads does not change while a result is waiting.
    EXPECT_EQ(world.surface->Deepest(), 0.0f);
    // Must take in the job that was just posted, since the dent is expected on the next line
    // without another frame.
    world.deform->CommitNow();
    EXPECT_FLOAT_EQ(world.surface->Deepest(), 0.02f);
}

TEST(InteractiveSurfaceTest, WithoutADeformSystemADentAppliesAtOnce) {
    // Multithreading is asked for but no system is there to post to, so the dent is worked out
    // within DentAt itself.
    SurfaceWorld world(true, false);
    world.FrameAt(5, 5);
    world.surface->DentAt({0, 0, 0});
    EXPECT_FLOAT_EQ(world.surface->Deepest(), 0.02f);
}

TEST(InteractiveSurfaceTest, ThePhysicsMeshAndTheDrawnMeshFollowTheDents) {
    SurfaceWorld world(true);
    world.FrameAt(5, 5);
    world.FrameAt(5, 5);
    EXPECT_NEAR(HeightAt(*world.physics, 0, 0), 0.0f, 1e-5f);
    const auto* mesh = world.surface->Owner().GetComponent<DynamicMesh>();
    ASSERT_NE(mesh, nullptr);
    // The renderer was given the plane; the surface has switched it to the dynamic mesh.
    EXPECT_EQ(world.surface->Owner().GetComponent<MeshRenderer>()->MeshName(),
              DynamicMesh::MESH_NAME);
    // Taken before the dents, so that ChangedSince below covers the three dents and nothing
    // earlier.
    const std::uint64_t before = mesh->Version();
    // Three dents of 0.02 at the same spot make 0.06.
    for (int i = 0; i < 3; ++i) world.FrameAt(0, 0);
    // The third frame's ray already met the dent of the first two.
    EXPECT_NEAR(HeightAt(*world.physics, 0, 0), -0.06f, 1e-5f);
    EXPECT_NEAR(HeightAt(*world.physics, 1.0f, 1.0f), 0.0f, 1e-5f);
    // Exact equality: the collider holds the same float as the drawn mesh, not one worked out
    // separately.
    EXPECT_EQ(world.refresher->Collider()->Vertices()[20 * 41 + 20].y, -0.06f);
    std::size_t first = 0, end = 0;
    ASSERT_TRUE(mesh->ChangedSince(before, first, end));
    // The range is half-open, [first, end), and must contain vertex 840. The dent moves vertices
    // with |z| below 0.5, rows 16 to 24, which is at most 9 × 41 = 369 vertices and well under
    // half the mesh.
    EXPECT_LE(first, 20u * 41u + 20u);
    EXPECT_GT(end, 20u * 41u + 20u);
    EXPECT_LT(end - first, 41u * 41u / 2) << "only the dented rows are sent again";
    EXPECT_EQ(mesh->Positions()[20 * 41 + 20].y, -0.06f);
}

TEST(InteractiveSurfaceTest, DestroyingASurfaceWithJobsInFlightTouchesNoFreedMemory) {
    SurfaceWorld world(true);
    world.surface->SetGrid({4.0f, 4.0f}, 300, 300);  // slow jobs, so some are still queued
    world.FrameAt(5, 5);
    for (int i = 0; i < 40; ++i) world.surface->DentAt({0, 0, 0});
    world.engine.Destroy(world.surface->Owner());
    // Stops the ray listener from calling ModifyMesh on the destroyed surface in the next frame.
    world.surface = nullptr;
    world.FrameAt(0, 0);  // the destruction pass, then the end-of-frame commit of nothing
    // Counts are compared after the queue has run dry; until then `finished` may still lag behind
    // `posted`.
    world.deform->WaitIdle();
    EXPECT_EQ(world.deform->Stats().finished, world.deform->Stats().posted);
    // Jobs count as finished, yet no result is handed to a surface that is gone.
    EXPECT_EQ(world.deform->Stats().commits, 0u);
}

TEST(InteractiveSurfaceTest, AnEngineGoingAwayWithJobsQueuedJoinsItsWorker) {
    // Held by pointer so that the engine can be destroyed in the middle of the test, right after
    // the jobs are queued.
    auto world = std::make_unique<SurfaceWorld>(true);
    world->surface->SetGrid({4.0f, 4.0f}, 300, 300);
    world->FrameAt(5, 5);
    for (int i = 0; i < 40; ++i) world->surface->DentAt({0, 0, 0});
    world.reset();  // must neither hang nor run a job on freed buffers
    SUCCEED();
}

TEST(InteractiveSurfaceTest, SwitchingTheOptionOffWaitsForQueuedJobsFirst) {
    SurfaceWorld world(true);
    world.FrameAt(5, 5);
    world.surface->DentAt({0, 0, 0});
    world.surface->SetMultithreaded(false);
    // This dent builds on the first one, so the queued job must be done before the main thread
    // works on the same heights. 0.02 + 0.02 = 0.04 shows that neither dent was lost.
    world.surface->DentAt({0, 0, 0});
    world.deform->CommitNow();
    EXPECT_FLOAT_EQ(world.surface->Deepest(), 0.04f);
}

TEST(MeshColliderUpdateTest, VerticesMovedOutOfTheirRoomRebuildTheShape) {
    RegisterPhysicsTypes();
    Engine engine;
    auto& physics = engine.AddSystem(std::make_unique<PhysicsSystem>());
    auto* collider = engine.CreateObject("Quad").AddComponent<MeshCollider>();
    // Two triangles that share the edge from vertex 1 to vertex 2. Vertex 3, at (1, 1), is the one
    // moved below.
    collider->SetMesh({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 2, 1, 1, 2, 3});
    collider->SetUpdateMargin(0.5f);
    engine.Tick(FRAME);
    EXPECT_NEAR(HeightAt(physics, 0.9f, 0.9f), 0.0f, 1e-5f);
    const std::uint32_t corner[] = {3};
    const glm::vec3 inside[] = {{1, -0.4f, 1}};
    collider->UpdateVertices(corner, inside);
    // At (0.9, 0.9) the height is 0.9 of vertex 3's, so -0.4 gives -0.36. The move stays within
    // the margin of 0.5 and no tick is needed.
    EXPECT_LT(HeightAt(physics, 0.9f, 0.9f), -0.3f) << "refitted in place, seen at once";
    const glm::vec3 outside[] = {{1, -3.0f, 1}};
    // -3 is far outside the margin. After the rebuild the same point lies at 0.9 × -3 = -2.7,
    // still within reach of HeightAt's ray.
    collider->UpdateVertices(corner, outside);
    engine.Tick(FRAME);  // rebuilt at the step
    EXPECT_LT(HeightAt(physics, 0.9f, 0.9f), -2.0f);
}

TEST(DynamicMeshTest, ReadersFarBehindOrBehindANewMeshTakeItWhole) {
    Engine engine;
    RegisterRenderTypes();
    auto* mesh = engine.CreateObject("M").AddComponent<DynamicMesh>();
    mesh->SetMesh(std::vector<glm::vec3>(100), {}, {}, {0, 1, 2});
    const std::uint64_t afterSet = mesh->Version();
    std::size_t first = 0, end = 0;
    // False means that no range can be given and the reader must take the whole mesh, here because
    // it is from before SetMesh. True with an empty range, as below, means that it is up to date.
    EXPECT_FALSE(mesh->ChangedSince(0, first, end));
    EXPECT_TRUE(mesh->ChangedSince(afterSet, first, end));
    EXPECT_EQ(end, first) << "nothing changed";
    const std::uint32_t a[] = {10, 12};
    const std::uint32_t b[] = {40};
    const glm::vec3 two[] = {{1, 1, 1}, {2, 2, 2}};
    mesh->UpdateVertices(a, two, two);
    mesh->UpdateVertices(b, two, two);
    // The ranges of the two updates, [10, 13) and [40, 41), are merged into [10, 41), with the
    // untouched vertices between them included.
    ASSERT_TRUE(mesh->ChangedSince(afterSet, first, end));
    EXPECT_EQ(first, 10u);
    EXPECT_EQ(end, 41u);
    // An update raises the version by one, so a reader that has seen the first gets just the
    // second.
    ASSERT_TRUE(mesh->ChangedSince(afterSet + 1, first, end));
    EXPECT_EQ(first, 40u);
    // As many updates as the history holds push out the ones made right after `afterSet`.
    for (std::size_t i = 0; i < DynamicMesh::CHANGE_HISTORY; ++i) mesh->UpdateVertices(b, two, two);
    EXPECT_FALSE(mesh->ChangedSince(afterSet, first, end)) << "the history no longer reaches";
    EXPECT_EQ(mesh->Positions()[12], glm::vec3(2, 2, 2));
}

}  // namespace
}  // namespace engine::testing
