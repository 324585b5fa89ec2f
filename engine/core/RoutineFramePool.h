// Wobble engine — recycled memory for the frames of routines.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

/// Keeps the memory of finished routine frames for the next routine of about the same size, so
/// starting a routine in a running level (a camera shake, a haptic pulse) takes nothing from the
/// heap. Each scheduler owns one; a frame remembers the pool it came from.
///
/// The pool may go before the last of its frames (a routine object never started, kept past its
/// engine): it then retires, handing back to the heap each frame that returns, and deletes
/// itself with the last one. Routines use it in optimised builds without AddressSanitizer
/// (Routine.h says why).
class RoutineFramePool {
public:
    RoutineFramePool();
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;

    /// Ends the owner's use of the pool: cached memory goes back to the heap, and the pool
    /// deletes itself once no frame of it is alive (at once when none is).
    void Retire();

    /// Memory for a frame of `size` bytes, from `pool` when there is one.
    static void* Allocate(std::size_t size, RoutineFramePool* pool);
    /// Returns a frame's memory to the pool it came from (or to the heap).
    static void Free(void* frame) noexcept;

    /// Frames alive that came from this pool (tests).
    std::size_t Outstanding() const { return _outstanding; }

private:
    ~RoutineFramePool();

    /// Size classes of 64, 128, ... 2,048 bytes; larger frames come from the heap directly.
    static constexpr std::size_t CLASSES = 6;
    static constexpr std::size_t SMALLEST = 64;
    /// Blocks made up front in each class up to 1,024 bytes: more than a level keeps running.
    static constexpr std::size_t PREPARED = 8;

    struct alignas(std::max_align_t) Header {
        RoutineFramePool* pool;
        std::size_t sizeClass;
    };
    static std::size_t ClassOf(std::size_t size);
    static std::size_t ClassSize(std::size_t sizeClass) { return SMALLEST << sizeClass; }
    void* Take(std::size_t sizeClass);
    void Give(Header* block) noexcept;

    std::array<std::vector<Header*>, CLASSES> _free;
    std::array<std::size_t, CLASSES> _made{};
    std::size_t _outstanding = 0;
    bool _retired = false;
};

}  // namespace engine
