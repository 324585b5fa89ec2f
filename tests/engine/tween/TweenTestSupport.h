// Shared fixture of the tween tests: a stand-alone system, frames of a fixed length, an event
// log that callbacks write to, and targets that can be destroyed on demand.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine::testing {

/// A tween target whose destruction the test decides.
class DisposableTarget : public Object {
public:
    void Destroy() { Release(); }
};

class TweenTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.25f;  ///< exact in binary, so times add up exactly

    /// One frame of game time and real time alike.
    void Frame(float delta = FRAME) { tweens.Advance(delta, delta); }
    void Frames(int count, float delta = FRAME) {
        for (int i = 0; i < count; ++i) Frame(delta);
    }
    /// A callback that appends `event` to the log.
    TweenCallback Record(std::string event) {
        return [this, event = std::move(event)] { log.push_back(event); };
    }
    /// A linear float tween of `value` to `end`.
    Tween TweenValue(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenSystem tweens;
    float value = 0.0f;
    std::vector<std::string> log;
};

}  // namespace engine::testing
