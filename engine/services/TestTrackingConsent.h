// Wobble engine — a tracking-consent service for tests: scripted answers.
#pragma once

#include <deque>

#include "engine/services/TrackingConsent.h"

namespace engine {

/// Keeps each request pending until the test calls `Answer(status)`.
class TestTrackingConsent final : public TrackingConsent {
public:
    TrackingStatus Status() const override { return _status; }
    void RequestAuthorization(Callback onAnswer) override {
        ++_requests;
        _pending.push_back(std::move(onAnswer));
    }

    /// Answers the oldest pending request (and stores the status); false when none is pending.
    bool Answer(TrackingStatus status) {
        if (_pending.empty()) return false;
        Callback done = std::move(_pending.front());
        _pending.pop_front();
        _status = status;
        if (done) done(static_cast<int>(status));
        return true;
    }

    int Requests() const { return _requests; }
    std::size_t PendingCount() const { return _pending.size(); }

private:
    std::deque<Callback> _pending;
    TrackingStatus _status = TrackingStatus::NotDetermined;
    int _requests = 0;
};

}  // namespace engine
