// Wobble engine — the tracking-consent prompt on a desktop: answered from a setting.
#include "engine/services/DesktopTrackingConsent.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void DesktopTrackingConsent::RequestAuthorization(Callback onAnswer) {
    const bool prompt = _status == TrackingStatus::NotDetermined;
    _calls.Post(0.0f, _guard.Guard([this, prompt, done = std::move(onAnswer)] {
        if (prompt) {
            _status = _answer;
            Log::Info(std::string("TrackingConsent: prompt answered ") +
                      TrackingStatusName(_status));
        }
        if (done) done(static_cast<int>(_status));
    }));
}

}  // namespace engine
