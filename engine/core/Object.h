// Wobble engine — the base of everything a Ref can name.
#pragma once

#include <cstddef>

#include "engine/core/ObjectId.h"
#include "engine/core/ObjectMemory.h"

namespace engine {

/// Base of scene objects and components. Registers itself with the object registry on
/// construction and goes stale (every Ref to it resolves to null) when the engine's destruction
/// pass releases it, or when it is deleted, whichever comes first.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // Every object records where its memory goes back to (see ObjectMemory): `new T` takes it
    // from the heap, `new (memory) T` from an engine's object memory, and `delete` returns it.
    static void* operator new(std::size_t size) { return ObjectMemory::AllocateOnHeap(size); }
    static void* operator new(std::size_t size, ObjectMemory& memory) {
        return memory.Allocate(size);
    }
    static void operator delete(void* object) { ObjectMemory::Free(object); }
    static void operator delete(void* object, ObjectMemory&) { ObjectMemory::Free(object); }

    /// True once the object has been released by the destruction pass: refs to it are null.
    bool IsReleased() const { return _released; }

protected:
    /// Makes every id naming this object stale. Memory stays valid until the owner deletes it.
    void Release();

private:
    ObjectId _id;
    bool _released = false;
};

}  // namespace engine
