// Wobble engine — the listener list of a UI control (a button's click, a slider's change).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// Listeners added in code. A listener that belongs to a component (added with its owner) runs
/// only while that component resolves and is not being destroyed, so a control never calls
/// into a destroyed screen. Listeners run in the order they were added; one added while the
/// list runs first hears the next event. Invoking allocates nothing.
template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    void AddListener(Callback callback) {
        AddListener(Ref<Component>(), std::move(callback), false);
    }
    void AddListener(Component& owner, Callback callback) {
        AddListener(Ref<Component>(owner), std::move(callback), true);
    }
    template <auto Method, class C>
    void AddListener(C& owner) {
        Ref<Component> ref(owner);
        AddListener(
            ref,
            [ref](Args... args) {
                if (auto* c = static_cast<C*>(ref.Get())) (c->*Method)(args...);
            },
            true);
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) {
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count && i < _listeners.size(); ++i) {
            // Held by a copy of the pointer: a listener may clear the list while it runs.
            std::shared_ptr<Listener> listener = _listeners[i];
            if (listener->owned) {
                Component* owner = listener->owner.Get();
                if (!owner || owner->IsDestroying()) continue;
            }
            listener->callback(args...);
        }
    }

private:
    struct Listener {
        Ref<Component> owner;
        bool owned = false;
        Callback callback;
    };
    void AddListener(Ref<Component> owner, Callback callback, bool owned) {
        _listeners.push_back(
            std::make_shared<Listener>(Listener{owner, owned, std::move(callback)}));
    }

    std::vector<std::shared_ptr<Listener>> _listeners;
};

/// Listeners set in the scene data: pairs of a target component and the name of one of its
/// reflected operations (without arguments). Calls each pair whose target resolves, in order; a
/// missing operation logs an error naming the control and the operation.
void InvokePersistentCalls(const std::vector<Ref<Component>>& targets,
                           const std::vector<std::string>& operations,
                           const std::string& controlName);

}  // namespace engine
