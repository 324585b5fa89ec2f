// Wobble engine — the social SDK service: initialisation and app activation.
#pragma once

#include <functional>

namespace engine {

/// Reached through Services::Get<SocialSdk>(). `Init` reports its completion later, on the main
/// thread, through `onInitComplete` (check IsInitialized there: it may have failed); the SDK
/// may call `onHideGame(false)` when one of its own screens covers the game and
/// `onHideGame(true)` when the game shows again, at any later time. Callers must not capture
/// anything in the callbacks that can die before the SDK does.
class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideGameCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCallback onInitComplete, HideGameCallback onHideGame) = 0;
    /// Tells the SDK that the app was activated (opened or brought to the front).
    virtual void ActivateApp() = 0;
};

}  // namespace engine
