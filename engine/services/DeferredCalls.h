// Wobble engine — calls that desktop service back ends answer with later, on real time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

/// Something a service back end advances by real time once per frame.
class TimedService {
public:
    virtual ~TimedService() = default;
    virtual void Advance(float realSeconds) = 0;
};

/// Runs actions once their delay of real time has passed, in the order they fell due (ties in
/// the order of posting). An action posted by a running action waits for the next Advance even
/// when its delay is 0, so answers never arrive from inside the call that asked.
class DeferredCalls final : public TimedService {
public:
    void Post(float seconds, std::function<void()> action);
    void Advance(float realSeconds) override;
    double Now() const { return _now; }
    std::size_t Pending() const { return _calls.size(); }

private:
    struct Call {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Call> _calls;
    std::uint64_t _nextOrder = 0;
    double _now = 0.0;
};

/// A back end's mark of life for the actions it hands to calls it does not own (a shared
/// DeferredCalls, the ad simulation): `Guard` wraps an action so that it does nothing once the
/// guard, a member of the back end, is gone. The calls may outlive a back end with answers still
/// pending, and those answers reach into it.
class CallGuard {
public:
    CallGuard() = default;
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    std::function<void()> Guard(std::function<void()> action) const {
        return [alive = std::weak_ptr<const bool>(_alive), action = std::move(action)] {
            if (!alive.expired()) action();
        };
    }

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

/// The engine system that advances the desktop back ends in the animation phase of every frame,
/// by the frame's real delta: SDK answers arrive at a fixed point of the frame and keep coming
/// while the game's time scale is 0.
class ServicePump final : public EngineSystem {
public:
    void Add(TimedService& service) { _services.push_back(&service); }
    void OnAnimationPhase(Engine&, float /*scaledDelta*/, float realDelta) override {
        for (TimedService* service : _services) service->Advance(realDelta);
    }

private:
    std::vector<TimedService*> _services;
};

}  // namespace engine
