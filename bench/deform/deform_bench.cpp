// One dent on a 10,000-vertex surface (100 × 100 vertices over 10 × 10 units), from the ray's
// report to the dented render mesh and physics mesh: computed on the main thread, against
// computed on the deform worker. Each iteration is one frame's worth: one dent posted in the
// update phase and its result applied at the end of the frame.
//
// `us_main_thread` is the main thread's own CPU time for the dent (CLOCK_THREAD_CPUTIME_ID around
// the post and around the commit). In a frame the worker computes while the main thread does
// the rest of its frame (animation, late update, drawing), outside the measured spans:
//  - BM_DentWorker stands for that rest by staying busy (polling the worker), as a frame does;
//  - BM_DentWorkerAsleep sleeps instead, so other programs on the machine may take the core and
//    its caches meanwhile, and the commit then meets cold memory;
//  - BM_DentWorkerBlocking commits at once after posting, so the main thread also pays for going
//    to sleep in the commit and waking.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/deform/DeformSystem.h"
#include "engine/deform/DeformTypes.h"
#include "engine/deform/InteractiveSurface.h"
#include "engine/deform/MeshColliderRefresher.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

namespace {

struct DentScene {
    explicit DentScene(bool multithreaded) {
        engine::RegisterPhysicsTypes();
        engine::RegisterDeformTypes();
        engine::RegisterRenderTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        deform = &engine::DeformSystem::Of(engine);
        engine::SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<engine::MeshRenderer>();
        surface = ground.AddComponent<engine::InteractiveSurface>();
        surface->SetGrid({10.0f, 10.0f}, 99, 99);
        // Deep enough that no vertex reaches the bound during a run: every dent moves the same
        // number of vertices.
        surface->SetShape({.radius = 0.6f, .depth = 0.001f, .maxDepth = 1000.0f});
        surface->SetMultithreaded(multithreaded);
        ground.AddComponent<engine::MeshColliderRefresher>();
        engine.Tick(0.02f);  // start: the mesh and its physics mesh are built
        for (int i = 0; i < 64; ++i) {
            const float a = 2.399963f * static_cast<float>(i);  // spread over the surface
            const float r = 4.0f * std::sqrt(static_cast<float>(i) / 64.0f);
            points.emplace_back(r * std::cos(a), 0.0f, r * std::sin(a));
        }
    }

    engine::Engine engine;
    engine::DeformSystem* deform = nullptr;
    engine::InteractiveSurface* surface = nullptr;
    std::vector<glm::vec3> points;
};

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

enum class Mode { MainThread, Worker, WorkerAsleep, WorkerBlocking };

void RunDents(benchmark::State& state, Mode mode) {
    DentScene scene(mode != Mode::MainThread);
    std::size_t i = 0;
    double mainThread = 0.0;
    double postTime = 0.0;
    for (auto _ : state) {
        const glm::vec3& point = scene.points[i++ % scene.points.size()];
        if (mode == Mode::Worker || mode == Mode::WorkerAsleep) {
            const double start = ThreadCpuMicroseconds();
            scene.surface->DentAt(point);
            const double posted = ThreadCpuMicroseconds();
            // The rest of the frame.
            if (mode == Mode::Worker) {
                while (!scene.deform->IsIdle()) {
                }
            } else {
                scene.deform->WaitIdle();
            }
            const double applying = ThreadCpuMicroseconds();
            scene.deform->CommitNow();
            const double end = ThreadCpuMicroseconds();
            mainThread += (posted - start) + (end - applying);
            postTime += posted - start;
        } else {
            const double start = ThreadCpuMicroseconds();
            scene.surface->DentAt(point);
            scene.deform->CommitNow();
            mainThread += ThreadCpuMicroseconds() - start;
        }
    }
    if (scene.surface->Positions().size() != 10000) state.SkipWithError("not 10,000 vertices");
    if (scene.surface->Deepest() <= 0.0f) state.SkipWithError("nothing dented");
    state.counters["us_post"] = benchmark::Counter(postTime, benchmark::Counter::kAvgIterations);
    state.counters["us_main_thread"] =
        benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
}

void BM_DentMainThread(benchmark::State& state) {
    RunDents(state, Mode::MainThread);
}
void BM_DentWorker(benchmark::State& state) {
    RunDents(state, Mode::Worker);
}
void BM_DentWorkerAsleep(benchmark::State& state) {
    RunDents(state, Mode::WorkerAsleep);
}
void BM_DentWorkerBlocking(benchmark::State& state) {
    RunDents(state, Mode::WorkerBlocking);
}

}  // namespace

BENCHMARK(BM_DentMainThread)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DentWorker)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DentWorkerAsleep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DentWorkerBlocking)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

BENCHMARK_MAIN();
