// A headless engine with input and UI, and helpers that build small canvases.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiFixture() {
        RegisterUiTypes();
        auto backend = std::make_unique<QueuedInputBackend>();
        queue = backend.get();
        queue->SetScreenSize({1080, 1920});
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        input->SetBackend(std::move(backend));
        ui = &UiSystem::Of(engine);
    }

    /// A screen-space overlay canvas; with `scaled`, a scaler with the reference resolution.
    Canvas& MakeCanvas(const std::string& name, bool scaled = false, int order = 0) {
        SceneObject& object = engine.CreateObject(name);
        object.AddComponent<RectTransform>();
        Canvas* canvas = object.AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        if (scaled) object.AddComponent<CanvasScaler>();
        return *canvas;
    }

    /// An element pinned at the parent's centre with its pivot in the middle.
    RectTransform& MakeElement(Component& parent, const std::string& name, glm::vec2 position,
                               glm::vec2 size) {
        SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
        RectTransform* rect = object.AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return *rect;
    }

    Image& MakeImage(Component& parent, const std::string& name, glm::vec2 position,
                     glm::vec2 size) {
        RectTransform& rect = MakeElement(parent, name, position, size);
        return *rect.Owner().AddComponent<Image>();
    }

    EventSystem& MakeEventSystem() {
        return *engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    /// A tap of finger 0 at a screen point: down in one frame, up in the next.
    void Tap(glm::vec2 point) {
        queue->PushFingerDown(0, point);
        engine.Tick(kFrame);
        queue->PushFingerUp(0, point);
        engine.Tick(kFrame);
    }

    Engine engine;
    QueuedInputBackend* queue = nullptr;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
};

}  // namespace engine::testing
