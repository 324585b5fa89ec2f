// Wobble framework — builders of routines that wait and then call back.
#include "framework/utility/RoutineUtility.h"

#include <utility>

#include "engine/core/Component.h"

namespace tz::vesk::framework::utility {

// The builders take their arguments by value: a coroutine keeps copies of its parameters in its
// frame, so nothing the caller passed has to outlive the call.

void RoutineUtility::StopAndNullRoutine(engine::RoutineHandle routine, engine::Component& owner) {
    if (!routine.IsNull()) owner.StopRoutine(routine);
}

engine::Routine RoutineUtility::WaitAndDo(float time, std::function<void()> callback) {
    co_await engine::WaitSeconds{time};
    callback();
}

engine::Routine RoutineUtility::WaitForEndOfFrame(std::function<void()> callback) {
    co_await engine::WaitEndOfFrame{};
    callback();
}

engine::Routine RoutineUtility::WaitForEndOfNFrame(int frameCount, std::function<void()> callback) {
    for (int counter = 0; counter < frameCount; ++counter) co_await engine::WaitFrames{1};
    callback();
}

engine::Routine RoutineUtility::WaitUntil(std::function<bool()> action,
                                          std::function<void()> callback) {
    co_await engine::WaitUntil(std::move(action));
    callback();
}

engine::Routine RoutineUtility::WaitUntil(std::function<bool()> action,
                                          std::function<void(std::function<void()>)> callback,
                                          std::function<void()> nextCallback) {
    co_await engine::WaitUntil(std::move(action));
    callback(std::move(nextCallback));
}

engine::Routine RoutineUtility::WaitForRealTime(float delay) {
    if (delay <= 0.0f) co_return;
    co_await engine::WaitRealSeconds{delay};
}

}  // namespace tz::vesk::framework::utility
