// Paces a loop to a frame rate when the swap interval cannot be relied on.
#pragma once

#include <chrono>

namespace app {

/// Keeps a schedule of frame deadlines one period apart. A frame that runs late moves the
/// schedule rather than being made up for: after a stall the loop does not race through a burst
/// of short frames, which the game would see as a stutter of its own.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// `framesPerSecond` <= 0: no pacing.
    explicit FrameLimiter(int framesPerSecond = 60) { SetTarget(framesPerSecond); }

    void SetTarget(int framesPerSecond);
    int Target() const { return _target; }

    /// How long to wait at `now`, at the end of a frame, before the next one starts; advances
    /// the schedule by one period.
    Clock::duration NextWait(Clock::time_point now);
    /// Forgets the schedule (after a pause): the next frame is due at once.
    void Reset() { _started = false; }

    /// Waits until the next frame is due.
    void Wait();

private:
    int _target = 0;
    Clock::duration _period{};
    Clock::time_point _deadline{};
    bool _started = false;
};

}  // namespace app
