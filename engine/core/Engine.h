// Wobble engine — owns the scene objects and runs the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t randomSeed = 0x853c49e6748fea9bULL;
};

/// One engine instance is one running game: its objects, clock, scheduler, random source and
/// systems. Nothing in it is global, so tests make as many as they like, one after another.
///
/// `Tick` runs one frame in a fixed order (the order is a contract, and tested):
///  1 time  2 input  3 start  4 physics steps  5 update  6 routines and invocations
///  7 tweens  8 late update  9 render  10 end of frame (end-of-frame routines, destruction,
///  scene load, systems' end of frame).
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame with `realDelta` seconds of real time since the previous one.
    void Tick(float realDelta);

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetTargetFrameRate(int fps) { _time.targetFrameRate = fps; }
    Random& GetRandom() { return _random; }
    Scheduler& GetScheduler() { return _scheduler; }

    // Objects ----------------------------------------------------------------------------------

    /// A new empty object (with its Transform) in the current scene, under `parent` if given.
    /// Created active: components added to it get OnCreate at once.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new object in the template library: data only, never started or found.
    SceneObject& CreateTemplateObject(std::string name, Transform* parent = nullptr);

    /// Copies `original` (a template or a live object) and its whole tree under `parent`
    /// (the scene root when null). Serialised fields are copied; every reference that pointed
    /// inside the copied tree is remapped to the copy. The copy's components are created
    /// (OnCreate, OnEnable) after the whole tree exists, if the copy is active.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    /// Same, placed at a world position and rotation before the copy comes alive.
    SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent = nullptr);

    /// Sets every object of `objects` active, then runs the creation hooks (OnCreate, OnEnable)
    /// of everything that became active, in the order given and depth first within each tree.
    /// No hook runs before all of them are active, so a hook finds every object of the set, by
    /// name or by type: the way a loaded scene's roots come alive together.
    void ActivateTogether(std::span<SceneObject* const> objects);

    /// Marks the object and its tree for destruction at the end of the frame.
    void Destroy(SceneObject& object);
    /// Marks one component (never a Transform) for destruction at the end of the frame.
    void Destroy(Component& component);
    /// Keeps the object (a root; a child is moved to the root first) across scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    /// Live objects without a parent, in creation order (current scene and persistent ones).
    std::vector<SceneObject*> RootObjects() const;
    /// Finds a live object by path from a root ("Level/Player"); null when there is none.
    SceneObject* FindObject(std::string_view path) const;

    /// First component of type T on an object active in the hierarchy, in creation order.
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    Component* FindFirstComponent(const TypeInfo& type, bool includeInactive = false) const;

    /// Live components in creation order (tests, watchers). Includes ones marked for destruction.
    const std::vector<Component*>& AllComponents() const { return _components; }
    /// Changes whenever an object is re-parented or destroyed, or a component is added to or
    /// removed from an object. Answers that depend on which components sit above an object (whether
    /// a canvas is a root one) can be kept until it changes.
    std::uint64_t HierarchyRevision() const { return _hierarchyRevision; }

    // Scenes -----------------------------------------------------------------------------------

    void SetSceneSource(SceneSource* source) { _sceneSource = source; }
    SceneSource* GetSceneSource() const { return _sceneSource; }
    /// Requests a scene load at the end of this frame; the current scene's objects are destroyed
    /// (persistent ones stay) and the scene at `buildIndex` is built.
    void LoadScene(int buildIndex);
    /// Loads a scene at once (start-up). Returns false and fills `error` on failure.
    bool LoadSceneNow(int buildIndex, LoadError& error);
    int ActiveSceneIndex() const { return _activeScene; }

    // Systems ----------------------------------------------------------------------------------

    template <class T>
    T& AddSystem(std::unique_ptr<T> system);
    template <class T>
    T* GetSystem() const;

    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    /// Destroys every live object at once (OnDisable/OnDestroy run); used at shutdown and tests.
    void DestroyAllNow();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    /// `components` is the room its component list gets at once, the transform included.
    SceneObject& MakeObject(std::string name, Transform* parent, ObjectSpace space,
                            std::size_t components = 1);
    void RegisterComponent(Component& component);
    void CreateComponent(Component& component);  ///< OnCreate (+ OnEnable) if due
    /// Brings the active-in-hierarchy state of `object` and its tree up to date after its own
    /// flag or its parent changed, running the hooks of what was activated or deactivated.
    void RefreshActivation(SceneObject& object);
    void ActivateTree(SceneObject& object);
    /// Sets the active-in-hierarchy flag of `object` and its active descendants, appending each
    /// object it activated to `activated` depth first. Runs no hook.
    void MarkTreeActive(SceneObject& object, std::vector<SceneObject*>& activated);
    /// OnCreate/OnEnable of the components of `activated`, in that order.
    void RunActivationHooks(const std::vector<SceneObject*>& activated);
    void DeactivateTree(SceneObject& object);
    SceneObject& InstantiateAt(const SceneObject& original, Transform* parent,
                               const std::pair<glm::vec3, glm::quat>* placement);
    /// What a copy being made gathers as it goes: the originals' ids beside their copies (the
    /// remap table), the copied objects depth first, and whether a copied component holds
    /// references to remap.
    struct CopyInProgress {
        std::vector<std::pair<ObjectId, Object*>>& ids;
        std::vector<SceneObject*>& tree;
        bool references = false;
    };
    SceneObject& CloneTree(const SceneObject& original, Transform* parent, CopyInProgress& copy);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void MarkForDestruction(SceneObject& object);
    void RunStartPhase();
    void RunPhysicsPhase();
    void RunDestructionPass();
    void DestroyComponentNow(Component& component);
    void DestroyTreeNow(SceneObject& root);
    void PerformSceneLoad(int buildIndex);
    void CompactComponents();
    void DeleteReleasedObjects();
    /// Takes the components whose default frame hooks ran off those hooks' lists.
    void DropUnusedFrameHooks();

    /// A cleared list of objects to work in, lent until the returned guard goes. Lists are
    /// kept with their capacity, so activating, deactivating and destroying trees in a frame
    /// allocate nothing; hooks that run meanwhile may borrow lists of their own.
    class BorrowedObjects;
    std::vector<SceneObject*>& BorrowObjectList();

    /// First, so that it goes last: every object of the engine lives in it.
    ObjectMemory _memory;
    EngineSettings _settings;
    const TypeInfo* _transformType;
    Time _time;
    Random _random;
    Scheduler _scheduler;
    SceneSource* _sceneSource = nullptr;
    int _activeScene = -1;
    int _pendingScene = -1;
    double _physicsAccumulator = 0.0;
    bool _inTick = false;
    std::uint64_t _hierarchyRevision = 0;

    std::vector<std::unique_ptr<SceneObject>> _objects;    ///< live, creation order
    std::vector<std::unique_ptr<SceneObject>> _templates;  ///< template library
    std::vector<Component*> _components;                   ///< live, creation order
    /// The components of `_components` (same order) whose update, late update and physics
    /// step hooks the frame calls: all of them until a default hook says the type has none.
    std::vector<Component*> _updateHooks;
    std::vector<Component*> _lateUpdateHooks;
    std::vector<Component*> _physicsStepHooks;
    bool _frameHooksDropped = false;
    std::vector<Component*> _startQueue;  ///< not yet started, creation order
    std::vector<SceneObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    /// Objects released by the destruction pass stay in `_objects` until its end (every walk of
    /// `_objects` passes over released ones): then one walk deletes them.
    bool _objectsReleased = false;
    std::vector<std::unique_ptr<Component>> _releasedComponents;
    bool _componentsDirty = false;
    std::vector<std::unique_ptr<std::vector<SceneObject*>>> _objectLists;
    std::size_t _objectListsLent = 0;
    /// The destruction pass's working copies of the queues (the queues keep their capacity).
    std::vector<Component*> _passComponents;
    std::vector<SceneObject*> _passObjects;
    bool _inDestructionPass = false;
    /// Ids of the originals of a copy being made and their copies (Instantiate's remap table).
    std::vector<std::pair<ObjectId, Object*>> _copiedIds;
    /// True while Instantiate makes its copies: no component is created until they are done.
    bool _copying = false;

    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<std::type_index> _systemTypes;
    /// The system GetSystem found last by its exact type, and that type's name: components ask
    /// for the same one thousands of times in a row as a level loads and unloads.
    mutable const char* _lastSystemType = nullptr;
    mutable EngineSystem* _lastSystem = nullptr;
};

template <class T>
T* Engine::FindFirstObjectOfType(bool includeInactive) const {
    for (Component* c : _components) {
        if (c->IsReleased()) continue;
        if (!includeInactive && !c->Owner().ActiveInHierarchy()) continue;
        if (T* typed = ComponentAs<T>(*c)) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : _components) {
        if (c->IsReleased()) continue;
        if (!includeInactive && !c->Owner().ActiveInHierarchy()) continue;
        if (T* typed = ComponentAs<T>(*c)) out.push_back(typed);
    }
    return out;
}

template <class T>
T& Engine::AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    _systems.push_back(std::move(system));
    _systemTypes.emplace_back(typeid(T));
    return ref;
}

template <class T>
T* Engine::GetSystem() const {
    // The same type's name is one string in the program: comparing its address finds the
    // system without the string comparisons a type_index comparison makes for every other one.
    const char* name = typeid(T).name();
    if (name == _lastSystemType) return static_cast<T*>(_lastSystem);
    for (std::size_t i = 0; i < _systems.size(); ++i)
        if (_systemTypes[i].name() == name) {
            _lastSystemType = name;
            _lastSystem = _systems[i].get();
            return static_cast<T*>(_lastSystem);
        }
    for (std::size_t i = 0; i < _systems.size(); ++i)
        if (_systemTypes[i] == std::type_index(typeid(T)))
            return static_cast<T*>(_systems[i].get());
    for (const auto& s : _systems)
        if (T* typed = dynamic_cast<T*>(s.get())) return typed;
    return nullptr;
}

}  // namespace engine
