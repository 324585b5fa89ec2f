// Wobble engine — an analytics service for tests: records every call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

// Keeps analytics calls in memory so that a test can compare them afterwards. The private Send
// overrides append to one list per kind of event, in call order, and the accessors expose those
// lists. The equality operators let a test compare whole records, with a design event's value
// matched exactly.
class TestAnalytics final : public Analytics {
public:
    struct Progression {
        ProgressionStatus status;
        std::string name;
        bool operator==(const Progression&) const = default;
    };
    struct Design {
        std::string name;
        float value;
        bool operator==(const Design&) const = default;
    };

    void Initialize() override {
        ++_initializeCalls;
        _initialized = true;
    }
    bool IsInitialized() const override { return _initialized; }

    int InitializeCalls() const { return _initializeCalls; }
    const std::vector<Progression>& Progressions() const { return _progressions; }
    const std::vector<Design>& Designs() const { return _designs; }
    bool Contains(ProgressionStatus status, std::string_view name) const {
        for (const Progression& p : _progressions)
            if (p.status == status && p.name == name) return true;
        return false;
    }
    // Empties the records and the call count but leaves `_initialized` as it is, so a test can
    // discard its setup calls and go on with a service that still counts as initialised.
    void Clear() {
        _progressions.clear();
        _designs.clear();
        _initializeCalls = 0;
    }

private:
    void SendProgression(ProgressionStatus status, std::string_view progression) override {
        _progressions.push_back({status, std::string(progression)});
    }
    void SendDesign(std::string_view eventName, float value) override {
        _designs.push_back({std::string(eventName), value});
    }

    std::vector<Progression> _progressions;
    std::vector<Design> _designs;
    int _initializeCalls = 0;
    bool _initialized = false;
};

}  // namespace engine
