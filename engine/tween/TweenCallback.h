// Wobble engine — the callback type of tweens and sequences: a copyable `void()` callable with
// room inline for the captures game callbacks carry.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

/// Callback of a tween or sequence: start, update, loop end, completion, or a sequence step.
///
/// Used like `std::function<void()>` (made from any copyable callable, empty by default or from
/// nullptr, tested with `if (callback)`), but a callable of up to INLINE_BYTES (a Ref and a few
/// floats, the usual capture of a game step) is kept inside the callback, so making one and
/// storing it in a pooled record allocates nothing. Larger ones go to the heap. Calling an
/// empty callback does nothing.
class TweenCallback {
public:
    static constexpr std::size_t INLINE_BYTES = 48;

    TweenCallback() noexcept = default;
    TweenCallback(std::nullptr_t) noexcept {}  // NOLINT: converts like std::function's

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenCallback> &&
             std::is_invocable_v<std::decay_t<F>&> && std::is_copy_constructible_v<std::decay_t<F>>)
        TweenCallback(F&& callable) {  // NOLINT: converts like std::function's
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_same_v<D, std::function<void()>>) {
            if (!callable) return;
        }
        if constexpr (FitsInline<D>) {
            new (_storage) D(std::forward<F>(callable));
            _ops = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(_storage) = new D(std::forward<F>(callable));
            _ops = &HeapOps<D>::table;
        }
    }

    TweenCallback(const TweenCallback& other) : _ops(other._ops) {
        if (_ops) _ops->copy(_storage, other._storage);
    }
    TweenCallback(TweenCallback&& other) noexcept : _ops(other._ops) {
        if (_ops) _ops->move(_storage, other._storage);
        other._ops = nullptr;
    }
    TweenCallback& operator=(const TweenCallback& other) {
        if (this != &other) {
            TweenCallback copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            _ops = other._ops;
            if (_ops) _ops->move(_storage, other._storage);
            other._ops = nullptr;
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~TweenCallback() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return _ops == nullptr; }

    void operator()() const {
        if (_ops) _ops->call(const_cast<unsigned char*>(_storage));
    }

private:
    struct Ops {
        void (*call)(void* storage);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  ///< leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    template <class D>
    static constexpr bool FitsInline =
        sizeof(D) <= INLINE_BYTES &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    struct InlineOps {
        static D& Of(void* storage) { return *std::launder(static_cast<D*>(storage)); }
        static void Call(void* storage) { Of(storage)(); }
        static void Copy(void* to, const void* from) { new (to) D(Of(const_cast<void*>(from))); }
        static void Move(void* to, void* from) noexcept {
            new (to) D(std::move(Of(from)));
            Of(from).~D();
        }
        static void Destroy(void* storage) noexcept { Of(storage).~D(); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    template <class D>
    struct HeapOps {
        static D*& Of(void* storage) { return *static_cast<D**>(storage); }
        static void Call(void* storage) { (*Of(storage))(); }
        static void Copy(void* to, const void* from) {
            *static_cast<D**>(to) = new D(*Of(const_cast<void*>(from)));
        }
        static void Move(void* to, void* from) noexcept { *static_cast<D**>(to) = Of(from); }
        static void Destroy(void* storage) noexcept { delete Of(storage); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    void Reset() noexcept {
        if (_ops) _ops->destroy(_storage);
        _ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[INLINE_BYTES];
    const Ops* _ops = nullptr;
};

}  // namespace engine
