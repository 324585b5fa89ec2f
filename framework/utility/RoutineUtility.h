// Wobble framework — builders of routines that wait and then call back.
#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace engine {
class Component;
}

namespace tz::vesk::framework::utility {

/// Each builder only makes the routine: nothing happens until a component starts it
/// (`component.StartRoutine(RoutineUtility::WaitAndDo(0.5f, callback))`). Each runs once.
/// Callbacks are called as given; capture a Ref, never a raw `this`, when they touch a component
/// that may be gone by then.
class RoutineUtility {
public:
    /// Stops `routine` on `owner`; a null handle does nothing. The caller's handle is left as it
    /// was.
    static void StopAndNullRoutine(engine::RoutineHandle routine, engine::Component& owner);

    /// Waits `time` seconds of scaled game time (standing still at a time scale of 0), then
    /// calls back.
    static engine::Routine WaitAndDo(float time, std::function<void()> callback);
    /// Calls back at the end of the current frame, after rendering.
    static engine::Routine WaitForEndOfFrame(std::function<void()> callback);
    /// Waits `frameCount` frames, then calls back; with `frameCount` <= 0 at once.
    static engine::Routine WaitForEndOfNFrame(int frameCount, std::function<void()> callback);
    /// Waits until `action` holds (asked once per frame), then calls back.
    static engine::Routine WaitUntil(std::function<bool()> action, std::function<void()> callback);
    /// Waits until `action` holds, then calls `callback` with `nextCallback`.
    static engine::Routine WaitUntil(std::function<bool()> action,
                                     std::function<void(std::function<void()>)> callback,
                                     std::function<void()> nextCallback);
    /// Waits `delay` seconds of real time, whatever the time scale; with `delay` <= 0 it finishes
    /// in its first step.
    static engine::Routine WaitForRealTime(float delay);
};

}  // namespace tz::vesk::framework::utility
