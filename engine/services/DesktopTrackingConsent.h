// Wobble engine — the tracking-consent prompt on a desktop: answered from a setting.
#pragma once

#include "engine/services/DeferredCalls.h"
#include "engine/services/TrackingConsent.h"

namespace engine {

/// Answers the first request with the configured status (content/config/ads.json,
/// "trackingConsentAnswer") at the next Advance, as a prompt the user answers at once would,
/// and later requests with the stored answer. Writes "TrackingConsent: prompt answered
/// <status>" when it answers the prompt.
class DesktopTrackingConsent final : public TrackingConsent {
public:
    DesktopTrackingConsent(DeferredCalls& calls, TrackingStatus answer)
        : _calls(calls), _answer(answer) {}

    TrackingStatus Status() const override { return _status; }
    void RequestAuthorization(Callback onAnswer) override;

private:
    DeferredCalls& _calls;
    TrackingStatus _answer;
    TrackingStatus _status = TrackingStatus::NotDetermined;
    CallGuard _guard;  ///< answers still queued when this goes do nothing
};

}  // namespace engine
