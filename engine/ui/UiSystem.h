// Wobble engine — the screen the UI lays out on and the canvases that are live.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Engine;

/// Parts of the screen, in pixels from each edge, that the device covers (a notch, rounded
/// corners, a home indicator). Canvases that keep to the safe area lay out inside the rest.
struct SafeAreaInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

/// The screen the UI lays out on and the list of live canvases in draw order. In its input
/// phase (after the input system's, which is added first) it takes the screen size from the
/// input back end when that reports one; without one the screen keeps its last size, at first
/// the 1080 × 1920 reference portrait.
///
/// Canvases register while enabled; `Canvases()` lists the root ones by sorting order, ties in
/// the order they were enabled, so the last one draws on top and is hit first. Every hit test
/// asks for that list, so it is kept: it is made again when a canvas registers or unregisters,
/// a listed canvas changes its sorting order or its enabled state, or the engine's hierarchy
/// changes (which decides which canvases are roots).
class UiSystem final : public EngineSystem {
public:
    static constexpr glm::vec2 DEFAULT_SCREEN{1080.0f, 1920.0f};

    /// The engine's UI system, added on first use.
    static UiSystem& Of(Engine& engine);
    /// The engine's UI system, or null when nothing made one.
    static UiSystem* Find(const Engine& engine);

    glm::vec2 ScreenSize() const { return _screen; }
    void SetScreenSize(glm::vec2 pixels);
    const SafeAreaInsets& Insets() const { return _insets; }
    void SetSafeAreaInsets(const SafeAreaInsets& insets) { _insets = insets; }
    /// The screen without the insets, in pixels from the bottom left corner.
    UiRect SafeArea() const;

    void Register(Canvas& canvas);
    void Unregister(const Canvas& canvas);
    /// Live root canvases in draw order (bottom first). The list is reused: no allocation
    /// once every canvas has been seen.
    const std::vector<Canvas*>& Canvases();

    void OnInputPhase(Engine& engine) override;

private:
    /// What the kept list was made from, for each registered canvas, in registration order.
    struct CanvasState {
        const Canvas* canvas;
        int sortingOrder;
        bool activeAndEnabled;
    };
    bool OrderStillHolds() const;
    void Reorder();

    glm::vec2 _screen = DEFAULT_SCREEN;
    SafeAreaInsets _insets;
    std::vector<Ref<Canvas>> _registered;
    std::vector<Canvas*> _ordered;
    std::vector<CanvasState> _orderedFrom;
    const Engine* _orderedEngine = nullptr;
    std::uint64_t _orderedRevision = 0;
    bool _orderValid = false;
};

}  // namespace engine
