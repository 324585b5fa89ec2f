// Wobble engine — the elements under a canvas, kept in hierarchy order for the pointer tests.
#include "engine/ui/CanvasElementTree.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

const std::vector<CanvasElementTree::Element>& CanvasElementTree::ElementsUnder(
    const SceneObject& root) {
    const std::uint64_t revision = root.GetEngine().HierarchyRevision();
    if (_known && revision == _revision && _root.Get() == &root) {
        if (ObjectRegistry::ReleaseCount() == _releases || ResolveAll()) return _elements;
    }
    _elements.clear();
    _handles.clear();
    Add(root, NO_PARENT);
    _layouts.resize(_elements.size());
    _root = &root;
    _revision = revision;
    _releases = ObjectRegistry::ReleaseCount();
    _known = true;
    return _elements;
}

void CanvasElementTree::Add(const SceneObject& object, std::uint32_t parent) {
    const auto index = static_cast<std::uint32_t>(_elements.size());
    Element& element = _elements.emplace_back();
    element.object = &object;
    element.rect = object.GetComponent<RectTransform>();
    element.graphic = object.GetComponent<Graphic>();
    element.parent = parent;
    _handles.push_back({element.object, element.rect, element.graphic});
    for (const Transform* child : object.GetTransform().Children()) Add(child->Owner(), index);
    // The vector may have grown meanwhile: the element is reached again by its index.
    _elements[index].end = static_cast<std::uint32_t>(_elements.size());
}

bool CanvasElementTree::ResolveAll() {
    // An object of the tree released without the hierarchy revision moving would leave a handle
    // that no longer resolves; the list is then made again.
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element& element = _elements[i];
        const Handles& handles = _handles[i];
        element.object = handles.object.Get();
        if (!element.object) return false;
        if (element.rect && !(element.rect = handles.rect.Get())) return false;
        if (element.graphic && !(element.graphic = handles.graphic.Get())) return false;
    }
    _releases = ObjectRegistry::ReleaseCount();
    return true;
}

}  // namespace engine
