// Wobble framework — get-or-add and remove of a component by class on a scene object.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace tz::vesk::framework::utility {

class GetOrAddComponentUtility {
public:
    /// The T on `child`; when it has none (or only ones already being destroyed), a new T added
    /// to it.
    template <class T>
    static T* GetOrAddComponent(engine::SceneObject& child) {
        if (T* existing = FirstLive<T>(child)) return existing;
        return child.AddComponent<T>();
    }

    /// Destroys (at the end of the frame) the first T on `object`; nothing when it has none.
    template <class T>
    static void RemoveComponent(engine::SceneObject& object) {
        if (T* existing = FirstLive<T>(object)) object.GetEngine().Destroy(*existing);
    }

private:
    template <class T>
    static T* FirstLive(const engine::SceneObject& object) {
        for (T* component : object.GetComponents<T>())
            if (!component->IsDestroying()) return component;
        return nullptr;
    }
};

}  // namespace tz::vesk::framework::utility
