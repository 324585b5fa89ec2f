// Wobble engine — the events through which platform SDK back ends report to the game.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of handlers an SDK raises one of its events on. `Add` returns a token that `Remove`
/// takes. Raising runs a snapshot of the list in the order of adding, so a handler may add or
/// remove handlers (its own included) while the event is being raised.
///
/// Handlers outlive nothing by themselves: a component that adds one captures a Ref to itself
/// and does nothing once it no longer resolves, since SDKs keep their handlers until removed.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++_lastToken;
        _handlers.emplace_back(token, std::move(handler));
        return token;
    }
    void Remove(Token token) {
        std::erase_if(_handlers, [token](const auto& entry) { return entry.first == token; });
    }
    void Raise(const Args&... args) const {
        const auto snapshot = _handlers;
        for (const auto& [token, handler] : snapshot) handler(args...);
    }
    std::size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<std::pair<Token, Handler>> _handlers;
    Token _lastToken = 0;
};

}  // namespace engine
