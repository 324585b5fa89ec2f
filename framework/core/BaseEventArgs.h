// Wobble framework — the base of every message that managers pass to each other.
#pragma once

namespace tz::vesk::framework::core {

/// Empty base of all framework messages. Only derived messages are made; receivers tell them
/// apart with dynamic_cast.
class BaseEventArgs {
public:
    virtual ~BaseEventArgs() = default;

protected:
    BaseEventArgs() = default;
    BaseEventArgs(const BaseEventArgs&) = default;
    BaseEventArgs& operator=(const BaseEventArgs&) = default;
};

}  // namespace tz::vesk::framework::core
