// Wobble engine — a haptics service for tests: records every request.
#pragma once

#include <vector>

#include "engine/services/Haptics.h"

namespace engine {

/// Records each request with whether it played (it does not while disabled), each Stop and
/// each change of the switch.
class TestHaptics final : public Haptics {
public:
    struct Request {
        HapticImpact impact;
        bool played;
        bool operator==(const Request&) const = default;
    };

    bool IsEnabled() const override { return _enabled; }

    const std::vector<Request>& Requests() const { return _requests; }
    /// Requests of `impact`, played or not.
    int RequestCount(HapticImpact impact) const;
    /// Impacts of `impact` that played.
    int PlayedCount(HapticImpact impact) const;
    int PlayedCount() const;
    int StopCount() const { return _stops; }
    const std::vector<bool>& EnableChanges() const { return _enableChanges; }
    void Clear();

private:
    void PlayImpact(HapticImpact impact) override { _requests.push_back({impact, _enabled}); }
    void StopPattern() override { ++_stops; }
    void ApplyEnabled(bool enabled) override {
        _enabled = enabled;
        _enableChanges.push_back(enabled);
    }

    std::vector<Request> _requests;
    std::vector<bool> _enableChanges;
    int _stops = 0;
    bool _enabled = true;
};

}  // namespace engine
