// Wobble framework — a component class of which the application keeps exactly one instance.
#pragma once

#include <atomic>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/core/FullTypeName.h"

namespace tz::vesk::framework::core {

/// Base of a component class T (the deriving class itself) with one live instance reachable from
/// anywhere. Asking for it finds the one in the loaded scenes or, when there is none, makes a new
/// object "Singleton <full type name>" carrying a T; a sole found instance and a created one are
/// kept across scene loads. Two or more found: the first is handed out and nothing is changed.
///
/// Once any instance of T has been destroyed the class hands out nothing for the rest of the
/// run, so code running while the application shuts down cannot create a fresh object.
///
/// Each T has its own lock, instance and quitting flag. The quitting check runs before the lock;
/// the lock is recursive because creating the T runs its OnCreate, which may ask for the
/// instance again (as ServiceAdvertisement does).
template <class T>
class Singleton : public engine::Component {
public:
    Singleton() = default;

    /// The single instance, or null while quitting. `engine` is where it is looked up or made.
    static T* Instance(engine::Engine& engine);

    /// A hook for callers to run after obtaining the instance; does nothing here.
    void Initialize() {}

    /// Forgets the instance and the quitting state of T. The process normally has one run; tests
    /// start many engines in one process and call this between them.
    static void ResetForNewRun() {
        std::lock_guard guard(_lock);
        _instance.Reset();
        applicationIsQuitting.store(false);
    }

protected:
    void OnDestroy() override { applicationIsQuitting.store(true); }

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline std::atomic<bool> applicationIsQuitting{false};
};

template <class T>
T* Singleton<T>::Instance(engine::Engine& engine) {
    if (applicationIsQuitting.load()) return nullptr;
    std::lock_guard guard(_lock);
    if (T* alive = _instance.Get()) return alive;

    _instance = engine.FindFirstObjectOfType<T>();
    if (engine.FindObjectsOfType<T>().size() >= 2) return _instance.Get();

    if (!_instance) {
        engine::SceneObject& object = engine.CreateObject("Singleton " + FullTypeName(typeid(T)));
        T* created = object.AddComponent<T>();
        _instance = created;
        engine.DontDestroyOnLoad(object);
    } else {
        engine.DontDestroyOnLoad(_instance->Owner());
    }
    return _instance.Get();
}

}  // namespace tz::vesk::framework::core
