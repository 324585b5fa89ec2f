// Wobble engine — the getter and setter of one tween, stored in place without std::function.
//
// The setter runs for every tween on every frame, so the pair is stored in the tween's pooled
// accessor slot and reached through one table of plain function pointers made for its type, with
// no allocation when the pair fits (48 bytes: two lambdas capturing a Ref and a pointer or two
// fit easily). Besides the one-tween operations the table has a run writer: it applies the values
// of many consecutive tweens of the same accessor type in one loop with the setter inlined, so a
// frame's plain tweens cost no indirect call each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/core/ObjectId.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/tween/TweenValue.h"

namespace engine::detail {

inline constexpr std::size_t ACCESSOR_INLINE_BYTES = 48;

struct AccessorStorage {
    alignas(16) unsigned char bytes[ACCESSOR_INLINE_BYTES];
};

struct AccessorOps;

/// Consecutive tweens of one accessor type whose new values are ready, for that type's run
/// writer. Entry n is written while `kinds[n] == kind` (a setter may kill or pause a later tween
/// of the run, which changes its kind) and, when `targets` is set, its target still lives.
/// Before calling the setter of entry n the writer stores `first + n` in `*writing`.
struct WriteRun {
    AccessorStorage* const* storage;
    const float* scalars;      ///< the values of one-float tweens
    const glm::vec4* vectors;  ///< the values of the others
    const std::uint32_t* kinds;
    std::uint32_t kind;
    const ObjectId* targets;  ///< null when the run's tweens have no target
    const ObjectRegistry* registry;
    std::size_t first;
    std::size_t count;
    std::size_t* writing;
};

struct AccessorOps {
    glm::vec4 (*read)(AccessorStorage& storage);
    void (*write)(AccessorStorage& storage, const glm::vec4& value);
    /// Writes the run from its start; returns how many entries it wrote (it stops at the first
    /// that does not qualify). Scalar runs read `scalars`, others `vectors`.
    std::size_t (*writeRun)(const WriteRun& run);
    void (*destroy)(AccessorStorage& storage);
    bool isRotation;
    /// The value is one float (float, int): kept and passed as `scalars`.
    bool isScalar;
};

template <class T, class Getter, class Setter>
struct Accessor {
    Getter getter;
    Setter setter;
};

/// Values a tween keeps in the first of its four floats only.
template <class T>
inline constexpr bool IS_SCALAR = std::is_same_v<T, float> || std::is_same_v<T, int>;

template <class A>
inline constexpr bool FITS_INLINE = sizeof(A) <= ACCESSOR_INLINE_BYTES &&
                                    alignof(A) <= 16 && std::is_nothrow_destructible_v<A>;

template <class A>
A& AccessorIn(AccessorStorage& storage) {
    if constexpr (FITS_INLINE<A>) {
        return *std::launder(reinterpret_cast<A*>(storage.bytes));
    } else {
        return **std::launder(reinterpret_cast<A**>(storage.bytes));
    }
}

template <class T, class A>
std::size_t WriteRunOf(const WriteRun& run) {
    // Locals, because the stores below (the index, the setter's own) could otherwise alias the
    // run's fields and force them to be read again for every entry.
    AccessorStorage* const* const storage = run.storage;
    const float* const scalars = run.scalars;
    const glm::vec4* const vectors = run.vectors;
    const std::uint32_t* const kinds = run.kinds;
    const std::uint32_t kind = run.kind;
    const ObjectId* const targets = run.targets;
    const ObjectRegistry& registry = *run.registry;
    const std::size_t first = run.first;
    const std::size_t count = run.count;
    std::size_t* const writing = run.writing;
    std::size_t n = 0;
    for (; n < count; ++n) {
        if (kinds[n] != kind) break;
        if (targets && registry.Resolve(targets[n]) == nullptr) break;
        *writing = first + n;
        if constexpr (IS_SCALAR<T>) {
            AccessorIn<A>(*storage[n])
                .setter(TweenValue<T>::Unpack(glm::vec4(scalars[n], 0.0f, 0.0f, 0.0f)));
        } else {
            AccessorIn<A>(*storage[n]).setter(TweenValue<T>::Unpack(vectors[n]));
        }
    }
    return n;
}

template <class T, class Getter, class Setter>
const AccessorOps* MakeAccessor(AccessorStorage& storage, Getter&& getter, Setter&& setter) {
    using A = Accessor<T, std::decay_t<Getter>, std::decay_t<Setter>>;
    if constexpr (FITS_INLINE<A>) {
        ::new (static_cast<void*>(storage.bytes))
            A{std::forward<Getter>(getter), std::forward<Setter>(setter)};
    } else {
        // Rare: captures too large to keep in place go to the heap once, at creation.
        ::new (static_cast<void*>(storage.bytes))
            A*(new A{std::forward<Getter>(getter), std::forward<Setter>(setter)});
    }
    static constexpr AccessorOps ops{
        [](AccessorStorage& s) -> glm::vec4 {
            return TweenValue<T>::Pack(static_cast<T>(AccessorIn<A>(s).getter()));
        },
        [](AccessorStorage& s, const glm::vec4& value) {
            AccessorIn<A>(s).setter(TweenValue<T>::Unpack(value));
        },
        &WriteRunOf<T, A>,
        [](AccessorStorage& s) {
            if constexpr (FITS_INLINE<A>) {
                AccessorIn<A>(s).~A();
            } else {
                delete &AccessorIn<A>(s);
            }
        },
        TweenValue<T>::IS_ROTATION,
        IS_SCALAR<T>,
    };
    return &ops;
}

}  // namespace engine::detail
