/*
 * Builds scene nodes, gives them components, and finds components by type and descendants by path.
 * A new component passes from its type's factory through Adopt, which takes ownership and links it
 * to this object, and then to the engine for registration and creation. Path climbs the transform
 * hierarchy and FindChild descends it, so both need _transform to be set. Changes of activation
 * are handed to the engine rather than worked out here.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name, ObjectSpace space)
    : _space(space),
      _engine(&engine),
      _components(ComponentList::allocator_type(engine._memory, _componentRoom, COMPONENT_ROOM)),
      _name(std::move(name)) {
    // The list's room is taken at once: grown from one entry to two and four, the list would
    // take a block of the memory at its first growth and leave the room unused.
    _components.reserve(COMPONENT_ROOM);
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _engine->RefreshActivation(*this);
}

// Built from the leaf upwards by prepending: "Top", then "Body/Top", then "Level/Body/Top".
std::string SceneObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform->Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.IsAbstract()) {
        Log::Error("AddComponent: '" + type.Name() + "' is abstract and cannot be added");
        return nullptr;
    }
    // Tests _transform first, so an object that has none yet can still be given one.
    if (_transform && &type == _engine->_transformType) {
        Log::Error("AddComponent: '" + _name + "' already has its Transform");
        return nullptr;
    }
    std::unique_ptr<Component> component = type.Create(_engine->_memory);
    Component* added = component.get();
    // Adopt comes before the engine calls, so the component has its owner and type by then.
    // `added` stays valid because moving the unique_ptr does not move the component.
    Adopt(std::move(component), type);
    _engine->RegisterComponent(*added);
    _engine->CreateComponent(*added);
    return added;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components)
        if (!c->IsReleased() && type.IsInstance(*c)) return c.get();
    return nullptr;
}

// "Body/Top" looks for Body among the children, then for Top among Body's. The first match at each
// level is kept without backtracking, and an empty path returns this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (Transform* child : current->_transform->Children()) {
            const SceneObject& candidate = child->Owner();
            if (!candidate.IsReleased() && candidate.Name() == name) {
                next = &candidate;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

void SceneObject::Adopt(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->_owner = this;
    component->_type = &type;
    _components.push_back(std::move(component));
    ++_engine->_hierarchyRevision;
}

}  // namespace engine
