// Wobble engine — the social SDK on a desktop: initialises a frame later, logs activations.
#pragma once

#include "engine/services/DeferredCalls.h"
#include "engine/services/SocialSdk.h"

namespace engine {

/// Completes `Init` at the next Advance of `calls` (succeeding unless told to fail, for trying
/// the failure path in a window) and writes "Social: app activated" for every activation. It
/// never covers the game, so it never calls the hide-game callback.
class DesktopSocialSdk final : public SocialSdk {
public:
    explicit DesktopSocialSdk(DeferredCalls& calls, bool failInit = false)
        : _calls(calls), _failInit(failInit) {}

    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitComplete, HideGameCallback onHideGame) override;
    void ActivateApp() override;

private:
    DeferredCalls& _calls;
    HideGameCallback _onHideGame;
    bool _failInit;
    bool _initialized = false;
    CallGuard _guard;  ///< answers still queued when this goes do nothing
};

}  // namespace engine
