#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

// Pre-order walk over an object tree; the visitor may not change the tree.
template <class Visit>
void ForEachInTree(SceneObject& root, Visit&& visit) {
    visit(root);
    const auto children = root.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) ForEachInTree(children[i]->Owner(), visit);
}

// Takes a snapshot, parents before children, for callers that run hooks: a hook may re-parent or
// add objects, which a live walk would not allow.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    ForEachInTree(root, [&](SceneObject& o) { out.push_back(&o); });
}

/// Lists lent at once at the start; deeper nesting of hooks adds more.
constexpr std::size_t PREPARED_OBJECT_LISTS = 4;
constexpr std::size_t OBJECT_LIST_CAPACITY = 256;
/// Objects and components a frame usually destroys, with room to spare.
constexpr std::size_t DESTRUCTION_CAPACITY = 64;

}  // namespace

class Engine::BorrowedObjects {
public:
    explicit BorrowedObjects(Engine& engine) : _engine(engine), list(engine.BorrowObjectList()) {}
    ~BorrowedObjects() {
        list.clear();
        --_engine._objectListsLent;
    }
    BorrowedObjects(const BorrowedObjects&) = delete;
    BorrowedObjects& operator=(const BorrowedObjects&) = delete;

private:
    Engine& _engine;

public:
    std::vector<SceneObject*>& list;
};

std::vector<SceneObject*>& Engine::BorrowObjectList() {
    if (_objectListsLent == _objectLists.size()) {
        _objectLists.push_back(std::make_unique<std::vector<SceneObject*>>());
        _objectLists.back()->reserve(OBJECT_LIST_CAPACITY);
    }
    return *_objectLists[_objectListsLent++];
}

Engine::Engine(EngineSettings settings)
    : _settings(settings),
      _transformType(&RegisterType<Transform>("Transform")),
      _random(settings.randomSeed) {
    _time.fixedDeltaTime = settings.fixedDeltaTime;
    _time.maximumDeltaTime = settings.maximumDeltaTime;
    _components.reserve(1024);
    _updateHooks.reserve(1024);
    _lateUpdateHooks.reserve(1024);
    _physicsStepHooks.reserve(1024);
    _startQueue.reserve(256);
    _objectLists.reserve(2 * PREPARED_OBJECT_LISTS);
    for (std::size_t i = 0; i < PREPARED_OBJECT_LISTS; ++i) {
        _objectLists.push_back(std::make_unique<std::vector<SceneObject*>>());
        _objectLists.back()->reserve(OBJECT_LIST_CAPACITY);
    }
    _destroyQueue.reserve(DESTRUCTION_CAPACITY);
    _componentDestroyQueue.reserve(DESTRUCTION_CAPACITY);
    _passComponents.reserve(DESTRUCTION_CAPACITY);
    _passObjects.reserve(DESTRUCTION_CAPACITY);
    _releasedComponents.reserve(DESTRUCTION_CAPACITY);
}

Engine::~Engine() {
    // Routines first: their frames may hold refs and locals that expect live objects.
    _scheduler.Clear();
    DestroyAllNow();
    for (auto& t : _templates) {
        std::vector<SceneObject*> tree;
        CollectTree(*t, tree);
        for (SceneObject* o : tree) {
            for (auto& c : o->_components) c->Release();
            o->Release();
        }
    }
    _templates.clear();
    _systems.clear();
    _lastSystemType = nullptr;
    _lastSystem = nullptr;
}

// --- the frame --------------------------------------------------------------------------------

void Engine::Tick(float realDelta) {
    _inTick = true;

    // 1. Time
    if (!(realDelta >= 0.0f)) realDelta = 0.0f;  // also catches NaN
    const float clamped = std::min(realDelta, _time.maximumDeltaTime);
    _time.unscaledDeltaTime = clamped;
    _time.deltaTime = clamped * _time.timeScale;
    _time.time += static_cast<double>(_time.deltaTime);
    _time.unscaledTime += static_cast<double>(clamped);
    _time.realtimeSinceStartup += static_cast<double>(realDelta);
    _time.frameCount += 1;
    _scheduler.SyncClock(_time);

    // 2. Input
    for (std::size_t s = 0; s < _systems.size(); ++s) _systems[s]->OnInputPhase(*this);

    // 3. Start
    RunStartPhase();

    // 4. Physics
    RunPhysicsPhase();

    // 5. Update. Components added during the loop have not started and wait for the next frame.
    for (std::size_t i = 0; i < _updateHooks.size(); ++i) {
        Component* c = _updateHooks[i];
        if (c->_started && c->_enabledCalled && !c->IsReleased()) c->OnUpdate();
    }
    if (_frameHooksDropped) DropUnusedFrameHooks();

    // 6. Routines and delayed invocations
    _scheduler.RunRoutinePhase(_time);

    // 7. Tweens and delayed calls
    for (std::size_t s = 0; s < _systems.size(); ++s)
        _systems[s]->OnAnimationPhase(*this, _time.deltaTime, _time.unscaledDeltaTime);

    // 8. Late update
    for (std::size_t i = 0; i < _lateUpdateHooks.size(); ++i) {
        Component* c = _lateUpdateHooks[i];
        if (c->_started && c->_enabledCalled && !c->IsReleased()) c->OnLateUpdate();
    }
    if (_frameHooksDropped) DropUnusedFrameHooks();

    // 9. Render
    for (std::size_t s = 0; s < _systems.size(); ++s) _systems[s]->OnRenderPhase(*this);

    // 10. End of frame
    _scheduler.RunEndOfFramePhase(_time);
    RunDestructionPass();
    if (_pendingScene >= 0) {
        const int scene = std::exchange(_pendingScene, -1);
        PerformSceneLoad(scene);
    }
    for (std::size_t s = 0; s < _systems.size(); ++s) _systems[s]->OnEndOfFrame(*this);

    _inTick = false;
}

void Engine::RunStartPhase() {
    // Components created by an OnStart are appended and start in this same phase.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        c->_queuedForStart = false;
        // A component disabled before its start loses its place here. As its queued flag is
        // already cleared, enabling it again puts it back in the queue, so OnStart is delayed and
        // not lost.
        if (c->IsReleased() || c->_started || !c->_enabledCalled) continue;
        c->_started = true;
        c->OnStart();
    }
    _startQueue.clear();
}

void Engine::RunPhysicsPhase() {
    const float fixed = _time.fixedDeltaTime;
    if (!(fixed > 0.0f)) return;
    _physicsAccumulator += static_cast<double>(_time.deltaTime);
    const float frameDelta = _time.deltaTime;
    // Components reading deltaTime inside a physics step see the step's length.
    _time.deltaTime = fixed;
    while (_physicsAccumulator + 1e-9 >= static_cast<double>(fixed)) {
        _physicsAccumulator -= static_cast<double>(fixed);
        _time.fixedTime += static_cast<double>(fixed);
        for (std::size_t i = 0; i < _physicsStepHooks.size(); ++i) {
            Component* c = _physicsStepHooks[i];
            if (c->_started && c->_enabledCalled && !c->IsReleased()) c->OnPhysicsStep();
        }
        if (_frameHooksDropped) DropUnusedFrameHooks();
        for (std::size_t s = 0; s < _systems.size(); ++s) _systems[s]->OnPhysicsStep(*this, fixed);
    }
    if (_physicsAccumulator < 0.0) _physicsAccumulator = 0.0;
    _time.deltaTime = frameDelta;
}

// --- objects ----------------------------------------------------------------------------------

SceneObject& Engine::MakeObject(std::string name, Transform* parent, ObjectSpace space,
                                std::size_t components) {
    std::unique_ptr<SceneObject> object(new (_memory) SceneObject(*this, std::move(name), space));
    SceneObject& made = *object;
    made._components.reserve(components);
    std::unique_ptr<Transform> transform(new (_memory) Transform());
    made._transform = transform.get();
    made.Adopt(std::move(transform), *_transformType);
    // A transform has no frame hooks of its own: it never waits for a start.
    made._transform->_created = true;
    made._transform->_started = true;
    made._transform->_enabledCalled = true;

    if (parent) {
        SceneObject& parentObject = parent->Owner();
        made._transform->_parent = parent;
        parent->_children.push_back(made._transform);
        made._activeInHierarchy = parentObject.ActiveInHierarchy();
        if (parentObject.Space() == ObjectSpace::Template) made._space = ObjectSpace::Template;
        if (parentObject.Space() == ObjectSpace::Persistent && space == ObjectSpace::Scene)
            made._space = ObjectSpace::Persistent;
    }
    if (made._space == ObjectSpace::Template)
        _templates.push_back(std::move(object));
    else
        _objects.push_back(std::move(object));
    return made;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    if (parent && parent->Owner().IsTemplate()) {
        Log::Warning("CreateObject: a scene object cannot live under the template '" +
                     parent->Owner().Name() + "'; it is made at the root");
        parent = nullptr;
    }
    return MakeObject(std::move(name), parent, ObjectSpace::Scene);
}

SceneObject& Engine::CreateTemplateObject(std::string name, Transform* parent) {
    if (parent && !parent->Owner().IsTemplate()) parent = nullptr;
    return MakeObject(std::move(name), parent, ObjectSpace::Template);
}

void Engine::RegisterComponent(Component& component) {
    if (component.Owner().IsTemplate()) return;
    _components.push_back(&component);
    const std::uint8_t unused = component.Type().UnusedFrameHooks();
    if (!(unused & Component::FrameHook::Update)) _updateHooks.push_back(&component);
    if (!(unused & Component::FrameHook::LateUpdate)) _lateUpdateHooks.push_back(&component);
    if (!(unused & Component::FrameHook::PhysicsStep)) _physicsStepHooks.push_back(&component);
}

void Engine::CreateComponent(Component& component) {
    SceneObject& owner = component.Owner();
    if (owner.IsTemplate() || _copying || !owner.ActiveInHierarchy()) return;
    if (component.IsReleased()) return;
    if (!component._created) {
        component._created = true;
        component.OnCreate();
        // OnCreate may have deactivated the object, disabled or destroyed the component.
        if (component.IsReleased() || !owner.ActiveInHierarchy()) return;
    }
    if (component._enabled && !component._destroying) EnableComponent(component);
}

void Engine::EnableComponent(Component& component) {
    if (component._enabledCalled) return;
    component._enabledCalled = true;
    component.OnEnable();
    // OnEnable may have disabled the component again, hence the second look at the flag. A
    // component that has started once is not queued when enabled later, so OnStart does not
    // repeat.
    if (!component._started && !component._queuedForStart && component._enabledCalled) {
        component._queuedForStart = true;
        _startQueue.push_back(&component);
    }
}

void Engine::DisableComponent(Component& component) {
    // Lets callers disable without checking first: OnDisable runs only to close an OnEnable.
    if (!component._enabledCalled) return;
    component._enabledCalled = false;
    component.OnDisable();
}

// An object is active when its own flag and its parent's state both allow it. If the result has
// not changed, nothing below can change either and no hook runs; switching on a child of an
// inactive parent ends here.
void Engine::RefreshActivation(SceneObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    const bool parentActive = parent ? parent->Owner().ActiveInHierarchy() : true;
    const bool nowActive = parentActive && object.ActiveSelf();
    if (nowActive == object.ActiveInHierarchy()) return;
    if (nowActive)
        ActivateTree(object);
    else
        DeactivateTree(object);
}

void Engine::ActivateTree(SceneObject& object) {
    // Flags first for the whole tree, so a component's OnEnable sees its children active.
    const BorrowedObjects activated(*this);
    MarkTreeActive(object, activated.list);
    RunActivationHooks(activated.list);
}

void Engine::ActivateTogether(std::span<SceneObject* const> objects) {
    const BorrowedObjects activated(*this);
    for (SceneObject* o : objects) {
        if (o->IsReleased()) continue;
        o->_activeSelf = true;
        const Transform* parent = o->GetTransform().Parent();
        if (parent && !parent->Owner().ActiveInHierarchy()) continue;
        MarkTreeActive(*o, activated.list);
    }
    RunActivationHooks(activated.list);
}

void Engine::MarkTreeActive(SceneObject& object, std::vector<SceneObject*>& activated) {
    const BorrowedObjects pending(*this);
    std::vector<SceneObject*>& stack = pending.list;
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveSelf() || o->_activeInHierarchy) continue;
        o->_activeInHierarchy = true;
        activated.push_back(o);
        const auto children = o->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->Owner());
    }
}

void Engine::RunActivationHooks(const std::vector<SceneObject*>& activated) {
    for (SceneObject* o : activated) {
        // An earlier hook may have destroyed or deactivated this one.
        if (o->IsReleased() || !o->ActiveInHierarchy()) continue;
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < o->_components.size(); ++i) CreateComponent(*o->_components[i]);
    }
}

void Engine::DeactivateTree(SceneObject& object) {
    const BorrowedObjects borrowed(*this);
    std::vector<SceneObject*>& tree = borrowed.list;
    CollectTree(object, tree);
    for (SceneObject* o : tree) {
        if (!o->_activeInHierarchy) continue;
        o->_activeInHierarchy = false;
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            DisableComponent(c);
            _scheduler.StopAll(c);
        }
    }
}

SceneObject& Engine::CloneTree(const SceneObject& original, Transform* parent,
                               CopyInProgress& progress) {
    std::vector<std::pair<ObjectId, Object*>>& copies = progress.ids;
    // A level copies thousands of objects: each list gets its size at once.
    SceneObject& copy =
        MakeObject(original.Name(), parent, ObjectSpace::Scene, original._components.size());
    progress.tree.push_back(&copy);
    copies.emplace_back(original.Id(), &copy);
    copy._tag = original._tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    copy._activeInHierarchy =
        original._activeSelf && (parent ? parent->Owner().ActiveInHierarchy() : true);
    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to._localPosition = from._localPosition;
    to._localRotation = from._localRotation;
    to._localScale = from._localScale;
    copies.emplace_back(from.Id(), &to);
    to._children.reserve(from._children.size());

    for (const auto& source : original._components) {
        if (source.get() == original._transform || source->IsReleased()) continue;
        Component* made = copy.AddComponent(source->Type());
        if (!made) continue;
        made->_enabled = source->_enabled;
        for (const FieldInfo* field : source->Type().AllFields())
            if (field->serialized && field->copy) field->copy(*made, *source);
        progress.references = progress.references || source->Type().HoldsReferences();
        copies.emplace_back(source->Id(), made);
    }
    for (Transform* child : from.Children()) {
        if (child->Owner().IsReleased()) continue;
        CloneTree(child->Owner(), &to, progress);
    }
    return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& original, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    const std::pair<glm::vec3, glm::quat> placement{position, rotation};
    return InstantiateAt(original, parent, &placement);
}

SceneObject& Engine::InstantiateAt(const SceneObject& original, Transform* parent,
                                   const std::pair<glm::vec3, glm::quat>* placement) {
    if (parent && parent->Owner().IsTemplate()) parent = nullptr;
    // The remap table keeps its capacity, so a level's copy does not grow one entry by entry.
    // Copying runs no hook until the table is done with: nothing can copy meanwhile.
    std::vector<std::pair<ObjectId, Object*>>& copies = _copiedIds;
    WOBBLE_ASSERT(copies.empty(), "a copy started while another one was being made");
    // The copies are listed as they are made, in the order a walk of the copied tree would
    // list them: a level's thousands of objects are not walked again to find them.
    const BorrowedObjects borrowed(*this);
    std::vector<SceneObject*>& tree = borrowed.list;
    CopyInProgress progress{copies, tree};
    // No hook runs while the copy is made, so only the copies can be given components meanwhile:
    // one flag holds their creation back, and the objects need no walk to lift a mark of their own.
    _copying = true;
    SceneObject& root = CloneTree(original, parent, progress);
    // The copy is marked so that logs and paths tell it from its original.
    root._name = original.Name() + "(Clone)";
    if (placement) root.GetTransform().SetPositionAndRotation(placement->first, placement->second);
    Trace::Emit(TraceChannel::Scene,
                [&] { return "instantiate " + original.Name() + " as " + root.Path(); });

    // References that pointed inside the copied tree now point at the copies. The originals' ids
    // are sorted only when the first reference to remap turns up: most copies have none.
    const auto before = [](const ObjectId& a, const ObjectId& b) {
        return a.slot != b.slot ? a.slot < b.slot : a.generation < b.generation;
    };
    bool sorted = false;
    auto remap = [&](ObjectId& id) {
        if (id.IsNull()) return;
        if (!sorted) {
            std::sort(copies.begin(), copies.end(),
                      [&](const auto& a, const auto& b) { return before(a.first, b.first); });
            sorted = true;
        }
        auto it = std::lower_bound(
            copies.begin(), copies.end(), id,
            [&](const auto& entry, const ObjectId& key) { return before(entry.first, key); });
        if (it != copies.end() && it->first == id) id = it->second->Id();
    };
    // Components that hold no references have nothing to remap: most copies skip the walk.
    for (std::size_t t = 0; progress.references && t < tree.size(); ++t) {
        SceneObject* o = tree[t];
        for (auto& c : o->_components) {
            if (c.get() == o->_transform || !c->Type().HoldsReferences()) continue;
            for (const FieldInfo* field : c->Type().AllFields()) {
                if (!field->serialized || !field->address) continue;
                if (field->kind == FieldKind::Ref) {
                    remap(RefIdAt(field->address(*c)));
                } else if (field->kind == FieldKind::List && field->elementKind == FieldKind::Ref) {
                    void* list = field->address(*c);
                    const std::size_t n = field->list->size(list);
                    for (std::size_t i = 0; i < n; ++i)
                        remap(RefIdAt(field->list->element(list, i)));
                }
            }
        }
    }
    copies.clear();

    // Only now, with every field, reference and placement in place, do the copies come alive.
    _copying = false;
    for (SceneObject* o : tree) {
        if (o->IsReleased() || !o->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < o->_components.size(); ++i) CreateComponent(*o->_components[i]);
    }
    return root;
}

// Marks the whole tree at once but queues only its root; hooks and release wait for the
// destruction pass, so the caller may go on using the object for the rest of the frame. A repeated
// call does nothing, and neither does one on a child of a tree already marked.
void Engine::Destroy(SceneObject& object) {
    if (object.IsReleased() || object._destroying) return;
    if (object.IsTemplate()) {
        Log::Warning("Destroy: '" + object.Name() + "' is a template and stays");
        return;
    }
    ForEachInTree(object, [](SceneObject& o) {
        o._destroying = true;
        for (auto& c : o._components) c->_destroying = true;
    });
    _destroyQueue.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.IsReleased() || component._destroying) return;
    if (&component == &component.Owner().GetTransform()) {
        Log::Error("Destroy: the Transform of '" + component.Owner().Name() +
                   "' goes only with its object");
        return;
    }
    if (component.Owner().IsTemplate()) return;
    component._destroying = true;
    _componentDestroyQueue.push_back(&component);
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.IsTemplate() || object.IsReleased()) return;
    // LoadSceneNow looks only at the space of root objects, so a persistent object left under a
    // scene root would be destroyed with it.
    if (object.GetTransform().Parent()) object.GetTransform().SetParent(nullptr, true);
    ForEachInTree(object, [](SceneObject& o) { o._space = ObjectSpace::Persistent; });
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.IsReleased()) return;
    DisableComponent(component);
    if (component._created) component.OnDestroy();
    _scheduler.StopAll(component);
    _scheduler.CancelAllInvokes(component);
    component.Release();
    ++_hierarchyRevision;
    auto& list = component.Owner()._components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        _releasedComponents.push_back(std::move(*it));
        list.erase(it);
    }
    _componentsDirty = true;
}

void Engine::DestroyTreeNow(SceneObject& root) {
    if (root.IsReleased()) return;
    Trace::Emit(TraceChannel::Scene, [&] { return "destroy " + root.Path(); });
    const BorrowedObjects borrowed(*this);
    std::vector<SceneObject*>& tree = borrowed.list;
    CollectTree(root, tree);
    for (SceneObject* o : tree) {
        o->_destroying = true;
        for (auto& c : o->_components) {
            c->_destroying = true;
            DisableComponent(*c);
        }
    }
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            // The transform is passed over by address, without reading it: it has no OnDestroy.
            if (&c != o->_transform && c._created && !c.IsReleased()) c.OnDestroy();
        }
    // OnDestroy may have re-parented: detach whatever is the root now.
    root.GetTransform().DetachFromParent();
    ++_hierarchyRevision;
    for (SceneObject* o : tree) {
        for (auto& c : o->_components) {
            _scheduler.StopAll(*c);
            _scheduler.CancelAllInvokes(*c);
            c->Release();
        }
        o->Release();
    }
    _objectsReleased = true;
    _componentsDirty = true;
}

void Engine::RunDestructionPass() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    // A pass inside a pass (a scene loaded from an OnDestroy) works in lists of its own.
    const bool nested = std::exchange(_inDestructionPass, true);
    std::vector<Component*> nestedComponents;
    std::vector<SceneObject*> nestedObjects;
    std::vector<Component*>& components = nested ? nestedComponents : _passComponents;
    std::vector<SceneObject*>& objects = nested ? nestedObjects : _passObjects;
    while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
        // Copied, so the queues keep their capacity for what the hooks destroy meanwhile.
        components.assign(_componentDestroyQueue.begin(), _componentDestroyQueue.end());
        _componentDestroyQueue.clear();
        for (Component* c : components) DestroyComponentNow(*c);
        objects.assign(_destroyQueue.begin(), _destroyQueue.end());
        _destroyQueue.clear();
        for (SceneObject* o : objects) DestroyTreeNow(*o);
    }
    components.clear();
    objects.clear();
    _inDestructionPass = nested;
    if (_componentsDirty) CompactComponents();
    _scheduler.Prune();
    // Memory goes only now, after every callback of the pass has returned.
    _releasedComponents.clear();
    if (_objectsReleased) DeleteReleasedObjects();
}

void Engine::DeleteReleasedObjects() {
    // One walk for every tree the pass destroyed, that both finds the released objects and frees
    // them: a level's thousands of objects are read once more, not once to be set aside and once
    // to be freed. In order and in place: a stable partition would take a buffer from the heap.
    std::size_t kept = 0;
    for (auto& o : _objects) {
        if (o->IsReleased())
            o.reset();
        else
            _objects[kept++] = std::move(o);
    }
    _objects.resize(kept);
    _objectsReleased = false;
}

void Engine::CompactComponents() {
    std::erase_if(_components, [](Component* c) { return c->IsReleased(); });
    std::erase_if(_updateHooks, [](Component* c) { return c->IsReleased(); });
    std::erase_if(_lateUpdateHooks, [](Component* c) { return c->IsReleased(); });
    std::erase_if(_physicsStepHooks, [](Component* c) { return c->IsReleased(); });
    std::erase_if(_startQueue, [](Component* c) { return c->IsReleased(); });
    _componentsDirty = false;
}

void Engine::DropUnusedFrameHooks() {
    // Run between the loops only, and before any released component's memory goes: every
    // component on a list is still readable here.
    const auto drop = [](std::vector<Component*>& list, std::uint8_t hook) {
        std::erase_if(list, [hook](const Component* c) {
            return (c->Type().UnusedFrameHooks() & hook) != 0;
        });
    };
    drop(_updateHooks, Component::FrameHook::Update);
    drop(_lateUpdateHooks, Component::FrameHook::LateUpdate);
    drop(_physicsStepHooks, Component::FrameHook::PhysicsStep);
    _frameHooksDropped = false;
}

// Takes persistent objects along too, unlike a scene load.
void Engine::DestroyAllNow() {
    std::vector<SceneObject*> roots = RootObjects();
    for (SceneObject* root : roots) Destroy(*root);
    RunDestructionPass();
}

// --- queries ----------------------------------------------------------------------------------

std::vector<SceneObject*> Engine::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : _objects)
        if (!o->IsReleased() && !o->GetTransform().Parent()) roots.push_back(o.get());
    return roots;
}

// The path starts at a root: "/Ship/Deck/Lamp" looks for a root named "Ship" and asks it for
// "Deck/Lamp". Several roots may share a name, so a failed lookup under one goes on to the next.
SceneObject* Engine::FindObject(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& o : _objects) {
        if (o->IsReleased() || o->GetTransform().Parent() || o->Name() != rootName) continue;
        if (SceneObject* found = o->FindChild(rest)) return found;
    }
    return nullptr;
}

Component* Engine::FindFirstComponent(const TypeInfo& type, bool includeInactive) const {
    if (&type == _transformType) {
        for (const auto& o : _objects)
            if (!o->IsReleased() && (includeInactive || o->ActiveInHierarchy()))
                return &o->GetTransform();
        return nullptr;
    }
    for (Component* c : _components) {
        if (c->IsReleased()) continue;
        if (!includeInactive && !c->Owner().ActiveInHierarchy()) continue;
        if (type.IsInstance(*c)) return c;
    }
    return nullptr;
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::LoadScene(int buildIndex) {
    if (!_sceneSource || buildIndex < 0 || buildIndex >= _sceneSource->SceneCount()) {
        Log::Error("LoadScene: there is no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // Requests made within one frame overwrite each other, so the last one is loaded.
    _pendingScene = buildIndex;
    if (!_inTick) {
        // Outside a frame there is no end of frame to wait for.
        _pendingScene = -1;
        PerformSceneLoad(buildIndex);
    }
}

void Engine::PerformSceneLoad(int buildIndex) {
    LoadError error;
    if (!LoadSceneNow(buildIndex, error)) Log::Error("LoadScene: " + error.ToString());
}

bool Engine::LoadSceneNow(int buildIndex, LoadError& error) {
    if (!_sceneSource || buildIndex < 0 || buildIndex >= _sceneSource->SceneCount()) {
        error = {"", "", "there is no scene at build index " + std::to_string(buildIndex)};
        return false;
    }
    if (!_sceneSource->ValidateScene(buildIndex, error)) return false;
    Trace::Emit(TraceChannel::Scene, [&] {
        std::string text = "load scene " + std::to_string(buildIndex);
        const std::string& path = _sceneSource->ScenePath(buildIndex);
        if (!path.empty()) text += " " + path;
        return text;
    });
    // The current scene goes first; what was kept across loads stays.
    for (SceneObject* root : RootObjects())
        if (root->Space() == ObjectSpace::Scene) Destroy(*root);
    RunDestructionPass();
    if (!_sceneSource->BuildScene(*this, buildIndex, error)) return false;
    _activeScene = buildIndex;
    return true;
}

// --- application ------------------------------------------------------------------------------

void Engine::NotifyApplicationPause(bool paused) {
    for (std::size_t s = 0; s < _systems.size(); ++s)
        _systems[s]->OnApplicationPause(*this, paused);
}

// Only informs the systems; objects and systems are torn down by the destructor.
void Engine::NotifyApplicationQuit() {
    for (std::size_t s = 0; s < _systems.size(); ++s) _systems[s]->OnApplicationQuit(*this);
}

}  // namespace engine
