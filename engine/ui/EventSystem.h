// Wobble engine — pointer input for the UI: presses, releases and clicks to the element hit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;

/// One per scene. Every frame (in its update) it takes the fingers and the primary mouse
/// button of the input system:
/// - a press goes to the topmost graphic hit (RaycastTopmost) and from there to the nearest
///   object, that graphic's or an ancestor's, with a pointer-down handler;
/// - while the pointer stays down, moves go to the pressed element's drag handlers;
/// - the release goes to the pressed element's pointer-up handlers, and when the release lands
///   on the same clickable element as the press, a click goes to that element's click
///   handlers and then up the hierarchy, until a handler marks the event used.
///
/// Every click is written on the trace's ui channel as "click PATH at (x, y)" for each element
/// with click handlers that it reaches (normally the one that takes it), before they run.
///
/// While enabled it answers the input system's pointer-over-UI test, so fingers that go down
/// on the UI are known as such before any game handler hears of them.
class EventSystem final : public Component {
public:
    /// The first enabled event system of the scene, or null.
    static EventSystem* Current(const Engine& engine);

    /// The topmost graphic that takes pointer hits lies under `screenPoint`.
    bool IsPointOverUi(glm::vec2 screenPoint) const;
    /// The mouse pointer is over such a graphic (false until the mouse has been used at all).
    bool IsPointerOverGameObject() const;
    /// The finger with this index (or the mouse for PointerEventData::MOUSE_POINTER) is over one.
    bool IsPointerOverGameObject(int pointerId) const;

    /// Called for every click that reached a handler: the object that took it and the event.
    using ClickObserver = std::function<void(const SceneObject& target, const PointerEventData&)>;
    void SetClickObserver(ClickObserver observer) { _clickObserver = std::move(observer); }

    static void Reflect(TypeBuilder<EventSystem>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        PointerEventData data;
        Ref<SceneObject> clickTarget;  ///< the clickable element under the press
        Ref<SceneObject> dragTarget;
    };

    Pointer& PointerFor(int id);
    void Press(Pointer& pointer, glm::vec2 position);
    void Move(Pointer& pointer, glm::vec2 position);
    void Release(Pointer& pointer, glm::vec2 position);
    void Click(SceneObject& start, PointerEventData& data);

    std::vector<Pointer> _pointers;
    bool _mouseSeen = false;
    ClickObserver _clickObserver;
};

}  // namespace engine
