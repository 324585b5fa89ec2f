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
}

void UiSystem::Unregister(const Canvas& canvas) {
    std::erase_if(_registered, [&](const Ref<Canvas>& c) { return c.Get() == &canvas; });
}

const std::vector<Canvas*>& UiSystem::Canvases() {
    _ordered.clear();
    for (const Ref<Canvas>& ref : _registered) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            _ordered.push_back(canvas);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer, so asking for the
    // list (every hit test does) allocates nothing. A scene has a handful of canvases.
    for (std::size_t i = 1; i < _ordered.size(); ++i) {
        Canvas* canvas = _ordered[i];
        std::size_t j = i;
        for (; j > 0 && _ordered[j - 1]->SortingOrder() > canvas->SortingOrder(); --j)
            _ordered[j] = _ordered[j - 1];
        _ordered[j] = canvas;
    }
    return _ordered;
}

void UiSystem::OnInputPhase(Engine& engine) {
    if (const InputSystem* input = InputSystem::Of(engine)) {
        const glm::ivec2 size = input->ScreenSize();
        if (size.x > 0 && size.y > 0) SetScreenSize(glm::vec2(size));
    }
}

}  // namespace engine
