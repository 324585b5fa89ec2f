// Wobble — cost of publishing one event to 8 handlers: the game event bus against libsigc++-3
// signals and a bare loop over std::vector<std::function>, in the same run.
//
// Every peer calls the same member function on 8 distinct subscribers, so the measured
// difference is the dispatch machinery alone.
#include <array>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include "engine/core/Object.h"
#include "game/flow/GameEvents.h"

namespace {

using tz::vesk::game::GameEvents;

constexpr int kHandlers = 8;

// An engine object (the bus holds subscribers by id) that is also trackable by sigc++, so each
// peer gets its natural kind of subscriber.
class Subscriber : public engine::Object, public sigc::trackable {
public:
    void OnEvent() { benchmark::DoNotOptimize(++_calls); }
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
    std::array<Subscriber, kHandlers> subscribers;
    for (auto& s : subscribers) GameEvents::OnGameOver.Add<&Subscriber::OnEvent>(s);
    for (auto _ : state) GameEvents::InvokeGameOver();
    GameEvents::Reset();
}
BENCHMARK(BM_GameEventsPublish);

void BM_SigcEmit(benchmark::State& state) {
    std::array<Subscriber, kHandlers> subscribers;
    sigc::signal<void()> signal;
    for (auto& s : subscribers) signal.connect(sigc::mem_fun(s, &Subscriber::OnEvent));
    for (auto _ : state) signal.emit();
}
BENCHMARK(BM_SigcEmit);

void BM_StdFunctionLoop(benchmark::State& state) {
    std::array<Subscriber, kHandlers> subscribers;
    std::vector<std::function<void()>> handlers;
    for (auto& s : subscribers) handlers.emplace_back([&s] { s.OnEvent(); });
    for (auto _ : state)
        for (const auto& handler : handlers) handler();
}
BENCHMARK(BM_StdFunctionLoop);

// The same with two arguments, as the camera shake event carries.
void BM_GameEventsPublishTwoArgs(benchmark::State& state) {
    GameEvents::Reset();
    std::array<Subscriber, kHandlers> subscribers;
    for (auto& s : subscribers) GameEvents::OnCameraShake.Add<&Subscriber::OnShake>(s);
    for (auto _ : state) GameEvents::InvokeCameraShake(0.5f, 2.0f);
    GameEvents::Reset();
}
BENCHMARK(BM_GameEventsPublishTwoArgs);

void BM_SigcEmitTwoArgs(benchmark::State& state) {
    std::array<Subscriber, kHandlers> subscribers;
    sigc::signal<void(float, float)> signal;
    for (auto& s : subscribers) signal.connect(sigc::mem_fun(s, &Subscriber::OnShake));
    for (auto _ : state) signal.emit(0.5f, 2.0f);
}
BENCHMARK(BM_SigcEmitTwoArgs);

void BM_StdFunctionLoopTwoArgs(benchmark::State& state) {
    std::array<Subscriber, kHandlers> subscribers;
    std::vector<std::function<void(float, float)>> handlers;
    for (auto& s : subscribers) handlers.emplace_back([&s](float i, float f) { s.OnShake(i, f); });
    for (auto _ : state)
        for (const auto& handler : handlers) handler(0.5f, 2.0f);
}
BENCHMARK(BM_StdFunctionLoopTwoArgs);

}  // namespace

BENCHMARK_MAIN();
