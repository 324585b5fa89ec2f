// Wobble engine — fingers, the primary mouse button and the mouse axes of the current frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Finger.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSettings.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Engine;

/// Names a handler added to the input system, for removing it again.
struct InputSubscription {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    bool operator==(const InputSubscription&) const = default;
};

/// The touch library and the mouse. In the input phase of every frame it takes the back end's
/// events for that frame, applies them in order, and then raises finger-down and finger-up for
/// every finger that went down or up, in the order it happened. Everything it reports holds
/// for the rest of the frame. Screen coordinates are pixels, origin bottom left, y up.
///
/// Handlers belong to a component (held as a Ref): a handler whose component is gone or being
/// destroyed is skipped and dropped, so a component that forgets to unsubscribe is never
/// called on dead memory. Handlers may subscribe and unsubscribe while being called; a handler
/// added during a dispatch first hears the next event.
///
/// Reached through the engine: `engine.GetSystem<InputSystem>()` or `InputSystem::Of(engine)`.
class InputSystem : public EngineSystem {
public:
    using FingerHandler = std::function<void(const Finger&)>;
    /// Answers whether a screen point lies over a UI element that takes pointer input.
    using PointOverUiTest = std::function<bool(glm::vec2 screenPoint)>;

    explicit InputSystem(InputSettings settings = {});
    ~InputSystem() override;

    /// The engine's input system, or null when the application added none.
    static InputSystem* Of(const Engine& engine);

    void SetBackend(std::unique_ptr<InputBackend> backend) { _backend = std::move(backend); }
    InputBackend* Backend() const { return _backend.get(); }
    /// Hands the back end over (to wrap it); the system has none until one is set.
    std::unique_ptr<InputBackend> TakeBackend() { return std::move(_backend); }
    const InputSettings& Settings() const { return _settings; }
    void SetSettings(const InputSettings& settings) { _settings = settings; }
    /// The back end's screen size; (0, 0) without a back end.
    glm::ivec2 ScreenSize() const;

    // Fingers ---------------------------------------------------------------------------------

    /// Fingers touching the screen, plus the ones lifted this frame (active false, up true), in
    /// the order they went down. The first is the oldest touch.
    const std::vector<Finger>& Fingers() const { return _fingers; }
    /// The listed finger with this index, or null.
    const Finger* FindFinger(int index) const;
    int ActiveFingerCount() const;

    template <class C>
    InputSubscription SubscribeFingerDown(C& owner, void (C::*handler)(const Finger&));
    template <class C>
    InputSubscription SubscribeFingerUp(C& owner, void (C::*handler)(const Finger&));
    /// `handler` runs only while `owner` resolves and is not being destroyed.
    InputSubscription SubscribeFingerDown(Ref<Component> owner, FingerHandler handler);
    InputSubscription SubscribeFingerUp(Ref<Component> owner, FingerHandler handler);
    /// Removes one handler; unknown or already removed ids are ignored.
    void Unsubscribe(InputSubscription subscription);
    /// Removes every handler of `owner`.
    void UnsubscribeAll(const Component& owner);
    std::size_t FingerDownHandlerCount() const;
    std::size_t FingerUpHandlerCount() const;

    // UI --------------------------------------------------------------------------------------

    /// Installed by the UI layer; without one no point is over the UI.
    void SetPointOverUiTest(PointOverUiTest test) { _pointOverUi = std::move(test); }
    bool IsPointOverUi(glm::vec2 screenPoint) const;

    // Mouse -----------------------------------------------------------------------------------

    /// The primary button went down this frame.
    bool MouseButtonDown() const { return _mouseDown; }
    /// The primary button is down after this frame's events (also in the frame it went down).
    bool MouseButton() const { return _mouseHeld; }
    /// The primary button went up this frame.
    bool MouseButtonUp() const { return _mouseUp; }
    glm::vec2 MousePosition() const { return _mousePosition; }
    /// Mouse movement of this frame in pixels. Moves count, and so does an up event that brings
    /// a position; a down event places the pointer without counting as movement.
    glm::vec2 MouseDelta() const { return _mouseDelta; }
    /// "Mouse X" and "Mouse Y": MouseDelta times the settings' axis sensitivity; other names 0.
    float GetAxis(std::string_view name) const;

    // Keys ------------------------------------------------------------------------------------

    /// The back key (Esc on a desktop, the system back button on a phone) was pressed since the
    /// last input phase; the press shows as BackKeyDown for the frame that follows. Hosts call
    /// it from their event loop; back ends and scripts deliver PointerEvent::BackKey() instead.
    void PostBackKey() { ++_pendingBackPresses; }
    /// The back key went down this frame.
    bool BackKeyDown() const { return _backKeyDown; }

    // Frame -----------------------------------------------------------------------------------

    void OnInputPhase(Engine& engine) override;
    /// One input phase with the given events; OnInputPhase calls it with the back end's.
    void ProcessFrame(int frame, std::span<const PointerEvent> events);

private:
    struct Handler {
        std::uint64_t id = 0;
        Ref<Component> owner;
        std::function<void(Component&, const Finger&)> call;
        bool removed = false;
    };
    struct Notification {
        bool down;
        Finger finger;
    };

    InputSubscription Add(std::vector<Handler>& list, Ref<Component> owner,
                          std::function<void(Component&, const Finger&)> call);
    void Dispatch(std::vector<Handler>& list, const Finger& finger);
    void Compact();
    static std::size_t LiveCount(const std::vector<Handler>& list);

    Finger* FindActive(int index);
    void FingerDown(int frame, int index, glm::vec2 position);
    void FingerMove(int index, glm::vec2 position);
    void FingerUp(int index, const PointerEvent& event);
    void ApplyMouse(int frame, const PointerEvent& event);

    InputSettings _settings;
    std::unique_ptr<InputBackend> _backend;
    PointOverUiTest _pointOverUi;

    std::vector<Finger> _fingers;
    std::vector<Notification> _notifications;
    std::vector<PointerEvent> _frameEvents;  ///< reused each frame

    int _pendingBackPresses = 0;
    bool _backKeyDown = false;
    bool _mouseDown = false;
    bool _mouseHeld = false;
    bool _mouseUp = false;
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _mouseDelta{0.0f};

    std::vector<Handler> _downHandlers;
    std::vector<Handler> _upHandlers;
    std::uint64_t _nextHandlerId = 1;
    int _dispatchDepth = 0;
};

template <class C>
InputSubscription InputSystem::SubscribeFingerDown(C& owner, void (C::*handler)(const Finger&)) {
    static_assert(std::is_base_of_v<Component, C>, "finger handlers belong to components");
    return Add(_downHandlers, Ref<Component>(owner),
               [handler](Component& c, const Finger& f) { (static_cast<C&>(c).*handler)(f); });
}

template <class C>
InputSubscription InputSystem::SubscribeFingerUp(C& owner, void (C::*handler)(const Finger&)) {
    static_assert(std::is_base_of_v<Component, C>, "finger handlers belong to components");
    return Add(_upHandlers, Ref<Component>(owner),
               [handler](Component& c, const Finger& f) { (static_cast<C&>(c).*handler)(f); });
}

}  // namespace engine
