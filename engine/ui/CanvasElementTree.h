// Wobble engine — the elements under a canvas, kept in hierarchy order for the pointer tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class SceneObject;

/// Every object of the tree under a canvas's object (the object first, inactive ones too),
/// depth first in hierarchy order, each with the rect transform and the first graphic it
/// carries. Which objects sit where and which components they carry change only with the
/// engine's hierarchy revision, so the list is made again only when that moved (or for another
/// root); everything a walk reads of an element — active flags, rectangles, enabled states — is
/// still read from the element at the time of the walk.
///
/// The pointer tests walk the UI every frame while a finger is down; without the list each walk
/// looks up every element's rect transform and graphic through its component list.
class CanvasElementTree {
public:
    static constexpr std::uint32_t NO_PARENT = UINT32_MAX;

    /// Pointers valid for the length of the call that handed the list out.
    struct Element {
        const SceneObject* object = nullptr;
        const RectTransform* rect = nullptr;  // null: the object carries none
        Graphic* graphic = nullptr;           // null: the object carries none
        std::uint32_t parent = NO_PARENT;
        /// One past the last element of this element's subtree: where a walk that skips the
        /// subtree goes on.
        std::uint32_t end = 0;
    };

    /// The elements under `root`, made again first when the hierarchy revision moved since they
    /// were made or they were made for another root. Allocates only when the tree outgrows the
    /// room of every earlier one.
    const std::vector<Element>& ElementsUnder(const SceneObject& root);
    /// One layout per element, for a walk to carry each element's layout to its children.
    std::vector<UiLayout>& Layouts() { return _layouts; }

private:
    /// What the list holds of each element between calls.
    struct Handles {
        Ref<const SceneObject> object;
        Ref<const RectTransform> rect;
        Ref<Graphic> graphic;
    };

    void Add(const SceneObject& object, std::uint32_t parent);
    /// Whether every element's object and components still resolve, refreshing the pointers.
    bool ResolveAll();

    std::vector<Element> _elements;
    std::vector<Handles> _handles;
    std::vector<UiLayout> _layouts;
    Ref<const SceneObject> _root;
    std::uint64_t _revision = 0;
    /// The registry's release count when the pointers were last resolved: while it reads the
    /// same, every one of them still points at its live target.
    std::uint64_t _releases = 0;
    bool _known = false;
};

}  // namespace engine
