// The engine frame's own cost: idle components, template copies, steady-state allocations.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"

// Every heap allocation of the process is counted (bench/common's allocator), so a benchmark
// can show that a steady-state frame makes none.

namespace {

class Idle : public engine::Component {};

class Worker : public engine::Component {
public:
    float speed = 1.0f;
    engine::Ref<engine::SceneObject> target;
    static void Reflect(engine::TypeBuilder<Worker>& type) {
        type.Field<&Worker::speed>("speed").Field<&Worker::target>("target");
    }
};

void IdleFrame(benchmark::State& state) {
    engine::RegisterType<Idle>("Idle");
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateObject("Idle").AddComponent<Idle>();
    engine.Tick(1.0f / 60.0f);
    engine.Tick(1.0f / 60.0f);

    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(IdleFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void InstantiateTemplate(benchmark::State& state) {
    engine::RegisterType<Worker>("Worker");
    engine::Engine engine;
    engine::SceneObject& root = engine.CreateTemplateObject("Level");
    engine::SceneObject* previous = &root;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 1; i < count; ++i) {
        // A level's shape: a flat list of track objects, some referring to each other.
        engine::SceneObject& o = engine.CreateTemplateObject("Piece", &root.GetTransform());
        o.AddComponent<Worker>()->target = *previous;
        previous = &o;
    }
    for (auto _ : state) {
        engine::SceneObject& copy = engine.Instantiate(root);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        engine.Destroy(copy);
        engine.Tick(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateTemplate)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
