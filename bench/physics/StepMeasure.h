// The measuring loop the physics benchmarks share: warm up, then time one step per iteration
// and count the heap allocations made in the timed steps (operator new and Bullet's allocator).
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace physics_bench {

/// Counted by Bullet's allocator hook (operator new by the bench allocator).
extern std::atomic<std::uint64_t> g_bulletAllocs;

/// Counts the callbacks, as a game component on the capsule would handle them.
class TriggerCounter : public engine::Component {
public:
    std::uint64_t events = 0;
    void OnTriggerEnter(engine::Collider&) override { ++events; }
    void OnTriggerStay(engine::Collider&) override { ++events; }
    void OnTriggerExit(engine::Collider&) override { ++events; }
    void OnCollisionStay(const engine::Collision&) override { ++events; }
};

inline constexpr int WARM_UP_STEPS = 6000;  // more than one lap there and back

template <class Scene>
void Measure(benchmark::State& state, Scene& scene, int warmUp = WARM_UP_STEPS) {
    for (int i = 0; i < warmUp; ++i) scene.Step();
    const std::uint64_t news = bench::AllocationCount();
    const std::uint64_t bulletAllocs = g_bulletAllocs.load();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    // Read before the counters map allocates its entries.
    const double newCount = static_cast<double>(bench::AllocationCount() - news);
    const double bulletCount = static_cast<double>(g_bulletAllocs.load() - bulletAllocs);
    state.counters["new_per_step"] = newCount / static_cast<double>(steps);
    state.counters["bullet_allocs_per_step"] = bulletCount / static_cast<double>(steps);
    state.counters["new_total"] = newCount;
    state.counters["bullet_allocs_total"] = bulletCount;
}

/// Registers LevelPhysicsStep/<level> and BulletLevelStep/<level> for the busiest shipped level.
void RegisterLevelBenchmarks();

}  // namespace physics_bench
