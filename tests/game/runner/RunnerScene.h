// Wobble — a small level for the runner tests: a curved spline, a player on its follower, input.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/runner/RunnerTypes.h"

namespace tz::vesk::game::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Writes a reflected field by its data name, as loading a level would.
template <class V>
void SetField(engine::Component& component, std::string_view name, const V& value) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    ASSERT_NE(field->address, nullptr) << name;
    *static_cast<V*>(field->address(component)) = value;
}
inline constexpr const char* kGameStartLine = "GameEvents: InvokeGameStart called";

/// An engine with the input and tween systems, a queued input back end the test pushes into, and
/// a curved spline a few hundred units long. The bus is emptied before and after each test.
class RunnerScene : public ::testing::Test {
protected:
    RunnerScene() {
        RegisterFlowTypes();
        RegisterRunnerTypes();
        GameEvents::Reset();
        auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
        auto backend = std::make_unique<engine::QueuedInputBackend>();
        queue = backend.get();
        input.SetBackend(std::move(backend));
        engine::TweenSystem::Of(engine);

        spline = engine.CreateObject("Spline").AddComponent<engine::Spline>();
        spline->SetPoints(
            {{0, 0, 0}, {0, 0, 60}, {12, 0, 120}, {-8, 0, 185}, {0, 0, 250}, {0, 0, 300}});
    }
    ~RunnerScene() override {
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    /// A player object with a follower on the spline (following off) and the component `T`.
    template <class T>
    T* MakeOnFollower(const std::string& name, engine::SplineFollower** follower = nullptr) {
        engine::SceneObject& object = engine.CreateObject(name);
        auto* f = object.AddComponent<engine::SplineFollower>();
        f->SetSpline(spline);
        f->SetFollow(false);
        if (follower) *follower = f;
        return object.AddComponent<T>();
    }

    void Frame() { engine.Tick(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    std::size_t Logged(const std::string& line) const { return log.Count(line); }

    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::QueuedInputBackend* queue = nullptr;
    engine::Spline* spline = nullptr;
};

}  // namespace tz::vesk::game::testing
