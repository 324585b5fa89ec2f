// Wobble engine — the social SDK on a desktop: initialises a frame later, logs activations.
#include "engine/services/DesktopSocialSdk.h"

#include "engine/core/Log.h"

namespace engine {

void DesktopSocialSdk::Init(InitCallback onInitComplete, HideGameCallback onHideGame) {
    _onHideGame = std::move(onHideGame);
    _calls.Post(0.0f, _guard.Guard([this, done = std::move(onInitComplete)] {
        _initialized = !_failInit;
        if (done) done();
    }));
}

void DesktopSocialSdk::ActivateApp() {
    Log::Info("Social: app activated");
}

}  // namespace engine
