// Wobble engine — a handle to a scene object or component that never dangles.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"

namespace engine {

/// Stored reference to an Object-derived T. Resolves to T* while the target lives and to null
/// once the destruction pass has released it: a reference to a destroyed object counts as absent,
/// exactly like one that was never set. Store Refs; hold raw pointers only for one call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? target->Id() : ObjectId{}) {}
    Ref(T& target) : _id(target.Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    /// Wraps an id whose target is known to be a T (or null); used by the data layer.
    static Ref FromId(ObjectId id) {
        Ref ref;
        ref._id = id;
        return ref;
    }

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> names Object-derived types");
        Object* object = ObjectRegistry::Instance().Resolve(_id);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId _id;
};

/// Checked downcast of a Ref: null when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
