// After warm-up, advancing tweens and starting short sequences must not touch the heap: the
// jelly starts a sequence every few frames for as long as it grows or shrinks.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counts every allocation of this test program; the tests read the difference over a window.
// Every plain form is replaced so that each allocation is freed by the matching function.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace engine {
namespace {

struct Body {
    float scale = 0.5f;
    int steps = 0;
};

/// One step of a growth loop: tween, check, wait, next step. Captures stay within the 16 bytes
/// a std::function keeps in place.
void StartStep(TweenSystem& tweens, Body& body) {
    Body* b = &body;
    TweenSystem* t = &tweens;
    tweens.CreateSequence()
        .Append(tweens
                    .To([b] { return b->scale; }, [b](float v) { b->scale = v; },
                        body.scale + 0.01f, 0.01f)
                    .SetEase(Ease::Linear))
        .AppendCallback([b] { ++b->steps; })
        .AppendInterval(0.05f)
        .AppendCallback([t, b] { StartStep(*t, *b); });
}

TEST(TweenAllocations, SteadyStateAndRepeatedShortSequencesAllocateNothing) {
    TweenSystem tweens;
    tweens.SetCapacity(1000, 1000);
    std::vector<float> values(500, 0.0f);
    for (float& v : values) {
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1000.0f)
            .SetLoops(INFINITE_LOOPS, LoopType::Yoyo);
    }
    Body body;
    StartStep(tweens, body);
    for (int i = 0; i < 20; ++i) tweens.Advance(0.02f, 0.02f);  // warm-up

    const long before = g_allocations.load();
    for (int i = 0; i < 300; ++i) tweens.Advance(0.02f, 0.02f);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(body.steps, 50);
    EXPECT_GT(values[0], 0.0f);
}

}  // namespace
}  // namespace engine
