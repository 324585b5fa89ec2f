// Paces a loop to a frame rate when the swap interval cannot be relied on.
#include "app/window/FrameLimiter.h"

#include <thread>

namespace app {

void FrameLimiter::SetTarget(int framesPerSecond) {
    if (framesPerSecond == _target) return;
    _target = framesPerSecond > 0 ? framesPerSecond : 0;
    _period = _target > 0 ? std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(1.0 / _target))
                          : Clock::duration::zero();
    _started = false;
}

FrameLimiter::Clock::duration FrameLimiter::NextWait(Clock::time_point now) {
    if (_target <= 0) return Clock::duration::zero();
    if (!_started) {
        _started = true;
        _deadline = now;
    }
    _deadline += _period;
    // More than a whole period behind: start the schedule again from now.
    if (now > _deadline + _period) _deadline = now;
    return _deadline > now ? _deadline - now : Clock::duration::zero();
}

void FrameLimiter::Wait() {
    const Clock::time_point now = Clock::now();
    const Clock::duration wait = NextWait(now);
    if (wait > Clock::duration::zero()) std::this_thread::sleep_until(now + wait);
}

}  // namespace app
