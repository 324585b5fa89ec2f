// Wobble engine — the screen the UI lays out on and the canvases that are live.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* system = engine.GetSystem<UiSystem>()) return *system;
    return engine.AddSystem(std::make_unique<UiSystem>());
}

UiSystem* UiSystem::Find(const Engine& engine) {
    return engine.GetSystem<UiSystem>();
}

void UiSystem::SetScreenSize(glm::vec2 pixels) {
    if (pixels.x >= 1.0f && pixels.y >= 1.0f) _screen = pixels;
}

UiRect UiSystem::SafeArea() const {
    const glm::vec2 min{std::max(_insets.left, 0.0f), std::max(_insets.bottom, 0.0f)};
    const glm::vec2 max{_screen.x - std::max(_insets.right, 0.0f),
                        _screen.y - std::max(_insets.top, 0.0f)};
    return {min, glm::max(max - min, glm::vec2(0.0f))};
}

void UiSystem::Register(Canvas& canvas) {
    for (const Ref<Canvas>& c : _registered)
        if (c.Get() == &canvas) return;
    _registered.emplace_back(canvas);
    _orderValid = false;
}

void UiSystem::Unregister(const Canvas& canvas) {
    std::erase_if(_registered, [&](const Ref<Canvas>& c) { return c.Get() == &canvas; });
    _orderValid = false;
}

bool UiSystem::OrderStillHolds() const {
    if (!_orderValid || _orderedFrom.size() != _registered.size()) return false;
    if (_orderedEngine && _orderedEngine->HierarchyRevision() != _orderedRevision) return false;
    for (std::size_t i = 0; i < _orderedFrom.size(); ++i) {
        // Resolving the handle first: the canvas is read only while it is alive.
        const CanvasState& state = _orderedFrom[i];
        if (_registered[i].Get() != state.canvas ||
            state.canvas->SortingOrder() != state.sortingOrder ||
            state.canvas->IsActiveAndEnabled() != state.activeAndEnabled)
            return false;
    }
    return true;
}

const std::vector<Canvas*>& UiSystem::Canvases() {
    if (!OrderStillHolds()) Reorder();
    return _ordered;
}

void UiSystem::Reorder() {
    _ordered.clear();
    _orderedFrom.clear();
    _orderedEngine = nullptr;
    for (const Ref<Canvas>& ref : _registered) {
        Canvas* canvas = ref.Get();
        // A registered canvas that no longer resolves leaves the states short of the
        // registrations, so the list is made again on every call until it unregisters.
        if (!canvas) continue;
        const bool activeAndEnabled = canvas->IsActiveAndEnabled();
        _orderedFrom.push_back({canvas, canvas->SortingOrder(), activeAndEnabled});
        _orderedEngine = &canvas->GetEngine();
        if (activeAndEnabled && canvas->IsRootCanvas()) _ordered.push_back(canvas);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer, so making the
    // list allocates nothing once it has its room. A scene has a handful of canvases.
    for (std::size_t i = 1; i < _ordered.size(); ++i) {
        Canvas* canvas = _ordered[i];
        std::size_t j = i;
        for (; j > 0 && _ordered[j - 1]->SortingOrder() > canvas->SortingOrder(); --j)
            _ordered[j] = _ordered[j - 1];
        _ordered[j] = canvas;
    }
    _orderedRevision = _orderedEngine ? _orderedEngine->HierarchyRevision() : 0;
    _orderValid = _orderedFrom.size() == _registered.size();
}

void UiSystem::OnInputPhase(Engine& engine) {
    if (const InputSystem* input = InputSystem::Of(engine)) {
        const glm::ivec2 size = input->ScreenSize();
        if (size.x > 0 && size.y > 0) SetScreenSize(glm::vec2(size));
    }
}

}  // namespace engine
