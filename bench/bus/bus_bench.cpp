// Wobble — cost of publishing one event to 1, 2 and 8 handlers (game events mostly have one or
// two): the game event bus against libsigc++-3 signals and a bare loop over
// std::vector<std::function>, in the same run.
//
// Every peer calls the same member function on the same number of distinct subscribers, so the
// measured difference is the dispatch machinery alone.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include "engine/core/Object.h"
#include "game/flow/GameEvents.h"

namespace {

using tz::vesk::game::GameEvents;

constexpr int kHandlers = 8;  // the most any case uses; a case subscribes state.range(0)

// An engine object (the bus holds subscribers by id) that is also trackable by sigc++, so each
// peer gets its natural kind of subscriber.
class Subscriber : public engine::Object, public sigc::trackable {
public:
    void OnEvent() { benchmark::DoNotOptimize(++_calls); }
    void OnOtherEvent() { benchmark::DoNotOptimize(--_calls); }
    void OnShake(float intensity, float frequency) {
        _sum += intensity * frequency;
        benchmark::DoNotOptimize(_sum);
    }

private:
    long _calls = 0;
    float _sum = 0.0f;
};

void BM_GameEventsPublish(benchmark::State& state) {
    GameEvents::Reset();
    std::array<Subscriber, kHandlers> all;
    const std::span<Subscriber> subscribers(all.data(), static_cast<std::size_t>(state.range(0)));
    for (auto& s : subscribers) GameEvents::OnGameOver.Add<&Subscriber::OnEvent>(s);
    for (auto _ : state) GameEvents::InvokeGameOver();
    GameEvents::Reset();
}
BENCHMARK(BM_GameEventsPublish)->Arg(1)->Arg(2)->Arg(8);

void BM_SigcEmit(benchmark::State& state) {
    std::array<Subscriber, kHandlers> all;
    const std::span<Subscriber> subscribers(all.data(), static_cast<std::size_t>(state.range(0)));
    sigc::signal<void()> signal;
    for (auto& s : subscribers) signal.connect(sigc::mem_fun(s, &Subscriber::OnEvent));
    for (auto _ : state) signal.emit();
}
BENCHMARK(BM_SigcEmit)->Arg(1)->Arg(2)->Arg(8);

void BM_StdFunctionLoop(benchmark::State& state) {
    std::array<Subscriber, kHandlers> all;
    const std::span<Subscriber> subscribers(all.data(), static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void()>> handlers;
    for (auto& s : subscribers) handlers.emplace_back([&s] { s.OnEvent(); });
    for (auto _ : state)
        for (const auto& handler : handlers) handler();
}
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(2)->Arg(8);

// Eight handlers that alternate between two operations, so that no two neighbours in the bus's
// list share one: what a list of handlers of different types costs (not a goal).
void BM_GameEventsPublishMixed(benchmark::State& state) {
    GameEvents::Reset();
    std::array<Subscriber, kHandlers> subscribers;
    for (std::size_t i = 0; i < subscribers.size(); ++i) {
        if (i % 2 == 0) {
            GameEvents::OnGameOver.Add<&Subscriber::OnEvent>(subscribers[i]);
        } else {
            GameEvents::OnGameOver.Add<&Subscriber::OnOtherEvent>(subscribers[i]);
        }
    }
    for (auto _ : state) GameEvents::InvokeGameOver();
    GameEvents::Reset();
}
BENCHMARK(BM_GameEventsPublishMixed);

void BM_StdFunctionLoopMixed(benchmark::State& state) {
    std::array<Subscriber, kHandlers> subscribers;
    std::vector<std::function<void()>> handlers;
    for (std::size_t i = 0; i < subscribers.size(); ++i) {
        Subscriber& s = subscribers[i];
        if (i % 2 == 0) {
            handlers.emplace_back([&s] { s.OnEvent(); });
        } else {
            handlers.emplace_back([&s] { s.OnOtherEvent(); });
        }
    }
    for (auto _ : state)
        for (const auto& handler : handlers) handler();
}
BENCHMARK(BM_StdFunctionLoopMixed);

// The same with two arguments, as the camera shake event carries.
void BM_GameEventsPublishTwoArgs(benchmark::State& state) {
    GameEvents::Reset();
    std::array<Subscriber, kHandlers> all;
    const std::span<Subscriber> subscribers(all.data(), static_cast<std::size_t>(state.range(0)));
    for (auto& s : subscribers) GameEvents::OnCameraShake.Add<&Subscriber::OnShake>(s);
    for (auto _ : state) GameEvents::InvokeCameraShake(0.5f, 2.0f);
    GameEvents::Reset();
}
BENCHMARK(BM_GameEventsPublishTwoArgs)->Arg(1)->Arg(2)->Arg(8);

void BM_SigcEmitTwoArgs(benchmark::State& state) {
    std::array<Subscriber, kHandlers> all;
    const std::span<Subscriber> subscribers(all.data(), static_cast<std::size_t>(state.range(0)));
    sigc::signal<void(float, float)> signal;
    for (auto& s : subscribers) signal.connect(sigc::mem_fun(s, &Subscriber::OnShake));
    for (auto _ : state) signal.emit(0.5f, 2.0f);
}
BENCHMARK(BM_SigcEmitTwoArgs)->Arg(1)->Arg(2)->Arg(8);

void BM_StdFunctionLoopTwoArgs(benchmark::State& state) {
    std::array<Subscriber, kHandlers> all;
    const std::span<Subscriber> subscribers(all.data(), static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(float, float)>> handlers;
    for (auto& s : subscribers) handlers.emplace_back([&s](float i, float f) { s.OnShake(i, f); });
    for (auto _ : state)
        for (const auto& handler : handlers) handler(0.5f, 2.0f);
}
BENCHMARK(BM_StdFunctionLoopTwoArgs)->Arg(1)->Arg(2)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
