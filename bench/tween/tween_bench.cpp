// Advancing many float tweens by one frame: the tween system against tweeny's step, side by
// side, plus a bare struct loop as the floor. Each tween writes its value where the game would
// (our setter into a float, tweeny's result into a float), with the same ease on every side.
//
// Read "ns_per_tween": the goals are the tween system at no more than a quarter of tweeny's
// figure and no more than three times the bare loop's, for the quadratic and the sine ease.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include "engine/tween/TweenSystem.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float LONG = 1.0e6f;  // long enough that no tween ends while it is measured

void PerTween(benchmark::State& state, std::int64_t tweens) {
    state.SetItemsProcessed(state.iterations() * tweens);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * tweens) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenSystemAdvance(benchmark::State& state, engine::Ease ease) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    engine::TweenSystem tweens;
    tweens.SetCapacity(static_cast<int>(count), 0);
    for (float& v : values) {
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, LONG).SetEase(ease);
    }
    tweens.Advance(FRAME, FRAME);  // every tween past its start
    for (auto _ : state) {
        tweens.Advance(FRAME, FRAME);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    PerTween(state, static_cast<std::int64_t>(count));
}

template <class Easing>
void BM_TweenyStep(benchmark::State& state, Easing easing) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(static_cast<std::uint32_t>(LONG * 1000.0f))
                             .via(easing));
    }
    const auto stepMs = static_cast<std::int32_t>(FRAME * 1000.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) values[i] = tweens[i].step(stepMs);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    PerTween(state, static_cast<std::int64_t>(count));
}

/// The floor: a plain array of structs advanced and eased inline, no callbacks.
template <class Easing>
void BM_BareStructLoop(benchmark::State& state, Easing easing) {
    struct Plain {
        float elapsed, duration, start, change;
        float* out;
    };
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    std::vector<Plain> plain(count);
    for (std::size_t i = 0; i < count; ++i) plain[i] = {0.0f, LONG, 0.0f, 1.0f, &values[i]};
    for (auto _ : state) {
        for (Plain& p : plain) {
            p.elapsed += FRAME;
            *p.out = p.start + p.change * easing(p.elapsed / p.duration);
        }
        benchmark::ClobberMemory();
    }
    PerTween(state, static_cast<std::int64_t>(count));
}

/// The jelly's pattern: a short sequence (tween, callback, wait, callback) started, played to
/// its end and recycled, over and over; after warm-up it reuses pooled records.
void BM_ShortSequenceLifecycle(benchmark::State& state) {
    engine::TweenSystem tweens;
    tweens.SetCapacity(64, 64);
    float scale = 0.5f;
    int steps = 0;
    for (auto _ : state) {
        tweens.CreateSequence()
            .Append(tweens.To([&scale] { return scale; }, [&scale](float v) { scale = v; },
                              scale + 0.01f, 0.01f))
            .AppendCallback([&steps] { ++steps; })
            .AppendInterval(0.02f)
            .AppendCallback([&steps] { ++steps; });
        tweens.Advance(0.02f, 0.02f);
        tweens.Advance(0.02f, 0.02f);
    }
    benchmark::DoNotOptimize(steps);
}

}  // namespace

BENCHMARK_CAPTURE(BM_TweenSystemAdvance, OutQuad, engine::Ease::OutQuad)->Arg(10'000)->Arg(500);
BENCHMARK_CAPTURE(BM_TweenSystemAdvance, Linear, engine::Ease::Linear)->Arg(10'000);
BENCHMARK_CAPTURE(BM_TweenSystemAdvance, InOutSine, engine::Ease::InOutSine)->Arg(10'000);
BENCHMARK_CAPTURE(BM_TweenyStep, OutQuad, tweeny::easing::quadraticOut)->Arg(10'000);
BENCHMARK_CAPTURE(BM_TweenyStep, Linear, tweeny::easing::linear)->Arg(10'000);
BENCHMARK_CAPTURE(BM_TweenyStep, InOutSine, tweeny::easing::sinusoidalInOut)->Arg(10'000);
BENCHMARK_CAPTURE(BM_BareStructLoop, OutQuad, [](float t) { return t * (2.0f - t); })->Arg(10'000);
BENCHMARK_CAPTURE(BM_BareStructLoop, InOutSine, [](float t) {
    return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
})->Arg(10'000);
BENCHMARK(BM_ShortSequenceLifecycle);

BENCHMARK_MAIN();
