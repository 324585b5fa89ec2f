// Wobble engine — resumable routines as C++20 coroutines.
//
//   Routine Blink(Ref<Light> light) {
//       co_await WaitSeconds(0.5f);
//       if (!light) co_return;           // the target may be gone after any wait
//       light->SetEnabled(false);
//       co_await WaitFrames(1);
//       co_await OtherRoutine();         // a nested routine runs to its end first
//   }
//   component.StartRoutine(Blink(light));
//
// A routine is lazy: nothing runs until a component starts it; then it runs at once up to its
// first wait, inside the StartRoutine call. The engine resumes it in the routine phase of the
// frame (step 6), or at the end of the frame for WaitEndOfFrame.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutineState;
class RoutineFramePool;

namespace routine_detail {
/// The frame pool of the engine `component` lives in (null where frames come from the heap).
RoutineFramePool* FramePoolOf(const Component& component);
void* AllocateFrame(std::size_t size, RoutineFramePool* pool);
void FreeFrame(void* frame) noexcept;

/// The pool for a routine whose first parameter is `first`: a component (a member routine's
/// object) or a `Ref` to one; none for anything else.
template <class First>
RoutineFramePool* FramePoolFor(const First& first) {
    using Plain = std::remove_cvref_t<First>;
    if constexpr (std::is_base_of_v<Component, Plain>) {
        return FramePoolOf(first);
    } else if constexpr (requires { first.Get(); }) {
        using Target = std::remove_cvref_t<std::remove_pointer_t<decltype(first.Get())>>;
        if constexpr (std::is_base_of_v<Component, Target>) {
            if (const auto* component = first.Get()) return FramePoolOf(*component);
        }
        return nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace routine_detail

/// Identifies a started routine so that its owner can stop it.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,    ///< resumes in the next frame's routine phase
    GameSeconds,  ///< until scaled game time reaches the target (stands still at time scale 0)
    RealSeconds,  ///< until real time reaches the target
    EndOfFrame,   ///< at the end of the current frame
    Until,        ///< every routine phase, until the predicate holds
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }

        // Frames come from the frame pool of the component's engine when the routine's first
        // parameter leads to one (RoutineFramePool), so starting one in a frame allocates
        // nothing. Optimised builds only: without optimisation GCC takes this allocation
        // function and the plain deallocation function for a mismatched pair
        // (-Wmismatched-new-delete), and under AddressSanitizer frames should come from the
        // heap anyway, where a use of a finished frame is caught.
        static void* operator new(std::size_t size) {
            return routine_detail::AllocateFrame(size, nullptr);
        }
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
        template <class First, class... Rest>
        static void* operator new(std::size_t size, const First& first, const Rest&...) {
            return routine_detail::AllocateFrame(size, routine_detail::FramePoolFor(first));
        }
#endif
        static void operator delete(void* frame) noexcept {
            routine_detail::FreeFrame(frame);
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        Destroy();
    }

    bool IsValid() const {
        return static_cast<bool>(_handle);
    }
    bool IsDone() const {
        return !_handle || _handle.done();
    }

    // Awaiting a routine from another runs it as part of the caller.
    bool await_ready() const noexcept {
        return IsDone();
    }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    /// Hands the coroutine over to the scheduler.
    Handle Release() {
        return std::exchange(_handle, {});
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Scheduler-side record of one running routine. Awaiters write the wait into it.
class RoutineState {
public:
    std::uint64_t id = 0;
    std::coroutine_handle<> resumePoint;  ///< innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    int suspendedFrame = 0;
    int framesLeft = 0;
    bool (*condition)(void* data) = nullptr;
    void* conditionData = nullptr;

    /// The engine's clock as the awaiters see it; set by the scheduler.
    struct Clock {
        double gameTime = 0.0;
        double realTime = 0.0;
        int frame = 0;
    };
    const Clock* clock = nullptr;

    void Suspend(std::coroutine_handle<> at, WaitKind kind) {
        resumePoint = at;
        wait = kind;
        suspendedFrame = clock ? clock->frame : 0;
    }
};

namespace routine_detail {
template <class Promise>
RoutineState& StateOf(std::coroutine_handle<Promise> h) {
    return *h.promise().state;
}
}  // namespace routine_detail

/// Resumes in the routine phase of a later frame: WaitFrames(1) is "the next frame".
struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = routine_detail::StateOf(h);
        s.Suspend(h, WaitKind::NextFrame);
        s.framesLeft = frames;
    }
    void await_resume() const noexcept {}
};

/// Resumes once scaled game time has advanced by `seconds`.
struct WaitSeconds {
    float seconds = 0.0f;
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = routine_detail::StateOf(h);
        s.Suspend(h, WaitKind::GameSeconds);
        s.resumeAt = s.clock->gameTime + static_cast<double>(seconds);
    }
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Resumes once real time has advanced by `seconds`, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0.0f;
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = routine_detail::StateOf(h);
        s.Suspend(h, WaitKind::RealSeconds);
        s.resumeAt = s.clock->realTime + static_cast<double>(seconds);
    }
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        routine_detail::StateOf(h).Suspend(h, WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

/// Checks `predicate` in every routine phase from the next frame on; resumes when it holds.
/// Returns at once when it holds already.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return static_cast<bool>(predicate()); }
    void await_suspend(Routine::Handle h) noexcept {
        RoutineState& s = routine_detail::StateOf(h);
        s.Suspend(h, WaitKind::Until);
        s.condition = [](void* data) {
            return static_cast<bool>((*static_cast<WaitUntil*>(data)).predicate());
        };
        s.conditionData = this;
    }
    void await_resume() const noexcept {}
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    if (auto parent = finished.promise().continuation) return parent;
    return std::noop_coroutine();
}

inline std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    _handle.promise().state = parent.promise().state;
    _handle.promise().continuation = parent;
    return _handle;
}

}  // namespace engine
