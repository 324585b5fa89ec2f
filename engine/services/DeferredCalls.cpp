// Wobble engine — calls that desktop service back ends answer with later, on real time.
#include "engine/services/DeferredCalls.h"

#include <algorithm>
#include <iterator>

namespace engine {

// The due time is absolute: 0.5 posted at 2.0 falls due at 2.5. A negative delay counts as 0.
void DeferredCalls::Post(float seconds, std::function<void()> action) {
    _calls.push_back({_now + std::max(0.0f, seconds), _nextOrder++, std::move(action)});
}

void DeferredCalls::Advance(float realSeconds) {
    _now += std::max(0.0f, realSeconds);
    // Waiting calls are gathered at the front and due ones behind them; the tolerance absorbs
    // rounding in the summed time.
    auto split = std::stable_partition(_calls.begin(), _calls.end(),
                                       [this](const Call& c) { return c.due > _now + 1e-9; });
    std::vector<Call> due(std::make_move_iterator(split), std::make_move_iterator(_calls.end()));
    // Due calls leave the list before any runs, because an action may call Post and change _calls.
    _calls.erase(split, _calls.end());
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Call& call : due) call.action();
}

}  // namespace engine
