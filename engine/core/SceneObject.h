// Wobble engine — a node of the scene: name, tag, layer, active flag, transform, components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectMemoryAllocator.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Engine;

/// Where an object lives: in the loaded scene, in the set kept across scene loads, or in the
/// template library (templates are data: never started, updated or found).
enum class ObjectSpace : std::uint8_t { Scene, Persistent, Template };

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating runs OnCreate on components that never had it, then OnEnable; deactivating
    /// runs OnDisable and stops the routines of the components below.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const { return *_engine; }
    ObjectSpace Space() const { return _space; }
    bool IsTemplate() const { return _space == ObjectSpace::Template; }
    /// Destroy was called on this object or an ancestor; it goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    /// The path from the scene root, "Level/Player".
    std::string Path() const;

    // Components --------------------------------------------------------------------------
    /// Its components, the transform first. The first few live inside the object, more in its
    /// engine's object memory.
    using ComponentList =
        std::vector<std::unique_ptr<Component>, ObjectMemoryAllocator<std::unique_ptr<Component>>>;
    /// How many components the list holds inside the object: most objects have no more.
    static constexpr std::uint32_t COMPONENT_ROOM = 4;
    const ComponentList& Components() const { return _components; }

    /// Adds a component of a reflected type; null for an abstract type.
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* AddComponent();

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or below it, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Calls `visit(T&)` for every T GetComponentsInChildren would list, in the same order,
    /// without building the list (nothing is allocated).
    template <class T, class Visit>
    void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Finds a descendant by a path of names relative to this object ("Body/Top").
    SceneObject* FindChild(std::string_view path) const;

private:
    friend class Engine;

    SceneObject(Engine& engine, std::string name, ObjectSpace space);
    void Adopt(std::unique_ptr<Component> component, const TypeInfo& type);
    template <class Visit>
    void VisitDepthFirst(bool includeInactive, Visit&& visit) const;

    // What the walks over a level's thousands of objects read (copying, creating, destroying,
    // looking components up) comes first, beside the object's header, so that such a walk reads
    // as few cache lines an object as it can; the names last.
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    /// Being copied: its components get no hooks until the whole copy exists.
    ObjectSpace _space;
    Engine* _engine;
    Transform* _transform = nullptr;
    /// The room of the component list's first COMPONENT_ROOM entries (see ObjectMemoryAllocator);
    /// before the list, so that it outlives the entries.
    alignas(std::unique_ptr<Component>) std::byte
        _componentRoom[COMPONENT_ROOM * sizeof(std::unique_ptr<Component>)];
    ComponentList _components;
    std::string _name;
    std::string _tag = "Untagged";
};

// --- templates ------------------------------------------------------------------------------

template <class T>
T* SceneObject::AddComponent() {
    const TypeInfo* type = TypeOf<T>();
    if (!type) type = &RegisterType<T>(typeid(T).name());
    return static_cast<T*>(AddComponent(*type));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->IsReleased())
            if (T* typed = ComponentAs<T>(*c)) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->IsReleased())
            if (T* typed = ComponentAs<T>(*c)) out.push_back(typed);
    return out;
}

template <class Visit>
void SceneObject::VisitDepthFirst(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return;
    if (!visit(*this)) return;
    for (Transform* child : _transform->Children()) {
        child->Owner().VisitDepthFirst(includeInactive, visit);
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
        if (found) return false;
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T, class Visit>
void SceneObject::ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
    VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
        for (const auto& c : o._components)
            if (!c->IsReleased())
                if (T* typed = ComponentAs<T>(*c)) visit(*typed);
        return true;
    });
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>(includeInactive, [&](T& c) { out.push_back(&c); });
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (T* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
