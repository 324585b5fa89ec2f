// Wobble engine — the getter and setter of one tween, stored in place without std::function.
//
// The setter runs for every tween on every frame, so the pair is stored inside the tween's pooled
// record and reached through one table of plain function pointers: one indirect call per update,
// with the user's callable inlined behind it, and no allocation when the pair fits (48 bytes:
// two lambdas capturing a Ref and a pointer or two fit easily).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/tween/TweenValue.h"

namespace engine::detail {

inline constexpr std::size_t ACCESSOR_INLINE_BYTES = 48;

struct AccessorStorage {
    alignas(16) unsigned char bytes[ACCESSOR_INLINE_BYTES];
};

struct AccessorOps {
    glm::vec4 (*read)(AccessorStorage& storage);
    void (*write)(AccessorStorage& storage, const glm::vec4& value);
    void (*destroy)(AccessorStorage& storage);
    bool isRotation;
};

template <class T, class Getter, class Setter>
struct Accessor {
    Getter getter;
    Setter setter;
};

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
        [](AccessorStorage& s) {
            if constexpr (FITS_INLINE<A>) {
                AccessorIn<A>(s).~A();
            } else {
                delete &AccessorIn<A>(s);
            }
        },
        TweenValue<T>::IS_ROTATION,
    };
    return &ops;
}

}  // namespace engine::detail
