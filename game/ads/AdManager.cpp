// Wobble — the direct ad-network manager: pacing state beside one network's banner and
// interstitial.
#include "game/ads/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/services/AdSettings.h"
#include "engine/services/TrackingConsent.h"
#include "game/ads/InterstitialPacing.h"
#include "game/flow/GameEvents.h"

namespace tz::vesk::game {

// Keeps one ad manager alive across scene loads, picks the ad unit ids for the running platform
// and tracks when an interstitial may be shown. Ad callbacks maintain the loaded flag, level
// events the current level, and a forced show stamps the game clock. IsInterstitialReady hands
// that state to the pacing helper that ads_detail provides. Creation has a fixed order: settle the
// single instance, fill the ids from the build settings, then select between them.
void AdManager::OnCreate() {
    // A second manager gives up its whole scene object and returns before touching instance, so
    // the first one stays registered.
    if (instance) {
        GetEngine().Destroy(Owner());
        return;
    }
    instance = this;
    GetEngine().DontDestroyOnLoad(Owner());
    // Has to run before the selection below, which reads the four platform ids that this call may
    // fill.
    ApplyBuildSettings();
    const auto* platform = engine::Services::Get<engine::Platform>();
    // Without a Platform service the Android ids are used. Both branches assign the active ids, so
    // values given to adUnitIdBanner and adUnitIdInter in the data do not survive creation.
    if (platform && platform->IsIOS()) {
        adUnitIdBanner = ios_bannerAdUnitId;
        adUnitIdInter = ios_interstitialAdUnitId;
    } else {
        adUnitIdBanner = android_bannerAdUnitId;
        adUnitIdInter = android_interstitialAdUnitId;
    }
}

void AdManager::ApplyBuildSettings() {
    const auto* build = engine::Services::Get<engine::AdBuildSettings>();
    // With no build settings registered, the ids from the component's own data stay as they are.
    if (!build) return;
    // A default-constructed settings object supplies the placeholder texts, so they are defined in
    // one place and not repeated here.
    const engine::AdBuildSettings placeholders;
    const auto fill = &ads_detail::FillPlaceholder;
    fill(android_bannerAdUnitId, placeholders.android_bannerAdUnitId,
         build->android_bannerAdUnitId);
    fill(android_interstitialAdUnitId, placeholders.android_interstitialAdUnitId,
         build->android_interstitialAdUnitId);
    fill(ios_bannerAdUnitId, placeholders.ios_bannerAdUnitId, build->ios_bannerAdUnitId);
    fill(ios_interstitialAdUnitId, placeholders.ios_interstitialAdUnitId,
         build->ios_interstitialAdUnitId);
}

// Unsubscribes first so that no game event is delivered to this object once it is gone; either ad
// may be null at this point.
void AdManager::OnDestroy() {
    UnsubscribeFromGameEvents();
    if (bannerView) bannerView->Destroy();
    if (interstitialAd) interstitialAd->Destroy();
}

// Every show stamp and elapsed time in the manager comes from this clock, so the differences share
// one time base.
float AdManager::GameClock() const {
    return static_cast<float>(GetTime().time);
}

// The flag silences only the output: callers have already formatted the message by the time it is
// tested.
void AdManager::Info(const std::string& message) const {
    if (enableDebugLogs) engine::Log::Info("AdManager: " + message);
}

// Each handler added here needs its matching Remove in UnsubscribeFromGameEvents.
void AdManager::SubscribeToGameEvents() {
    GameEvents::OnLevelLoaded.Add<&AdManager::OnLevelLoaded>(*this);
    GameEvents::OnGameStart.Add<&AdManager::OnGameStart>(*this);
    GameEvents::OnGameOver.Add<&AdManager::OnGameOver>(*this);
    GameEvents::OnLevelSuccess.Add<&AdManager::OnLevelSuccess>(*this);
}

void AdManager::UnsubscribeFromGameEvents() {
    GameEvents::OnLevelLoaded.Remove<&AdManager::OnLevelLoaded>(*this);
    GameEvents::OnGameStart.Remove<&AdManager::OnGameStart>(*this);
    GameEvents::OnGameOver.Remove<&AdManager::OnGameOver>(*this);
    GameEvents::OnLevelSuccess.Remove<&AdManager::OnLevelSuccess>(*this);
}

// Differs from the field isInterstitialReady, which says only that an ad is loaded; here the level
// and the time since the last show are weighed too.
bool AdManager::IsInterstitialReady() const {
    return ads_detail::ReadyToShow(isInterstitialReady, hasShownInterstitialBefore, currentLevel,
                                   interFirstShowLevel, GameClock() - lastInterstitialShownTime,
                                   interCooldown);
}

float AdManager::GetInterstitialCooldownRemaining() const {
    return ads_detail::CooldownRemaining(GameClock() - lastInterstitialShownTime, interCooldown);
}

void AdManager::SetInterFirstShowLevel(int level) {
    interFirstShowLevel = level;
    Info(engine::Format("Inter first show level set to {0}", level));
}

// Elapsed time is computed from the last show on each query, not counted down, so a new value also
// applies to a wait in progress: 20 seconds after a show, the next query sets 20 against the new
// cooldown.
void AdManager::SetInterCooldown(float cooldown) {
    interCooldown = cooldown;
    Info(engine::Format("Inter cooldown set to {0} seconds", cooldown));
}

// Looks only at the loaded flag, passing over the first-show level and the cooldown.
void AdManager::ForceShowInterstitial() {
    if (!isInterstitialReady) {
        if (enableDebugLogs)
            engine::Log::Warning("AdManager: Cannot force show interstitial - ad is not ready");
        return;
    }
    if (interstitialAd) interstitialAd->Show();
    hasShownInterstitialBefore = true;
    // A forced show restarts the cooldown for later paced checks as well.
    lastInterstitialShownTime = GameClock();
    // A loaded ad serves one show; further calls end in the warning above until
    // OnInterstitialAdLoaded sets the flag again.
    isInterstitialReady = false;
    Info("Interstitial ad force shown");
}

void AdManager::OnLevelLoaded(int levelIndex) {
    // Level indices start at 0 while currentLevel counts from 1: index 4 is stored as level 5, the
    // number passed to the pacing check beside interFirstShowLevel.
    currentLevel = levelIndex + 1;
    Info(engine::Format("Level {0} loaded. Inter first show level: {1}", currentLevel,
                        interFirstShowLevel));
}

void AdManager::OnGameStart() {
    Info(engine::Format("Game started for level {0}", currentLevel));
}

// Only logs; this handler neither shows an ad nor changes the pacing state.
void AdManager::OnGameOver() {
    Info("Game over detected, waiting for UI to show before displaying ad");
}

void AdManager::OnLevelSuccess() {
    Info("Level success detected, waiting for UI to show before displaying ad");
}

void AdManager::OnBannerAdLoaded() {
    Info("Banner ad loaded successfully");
}

void AdManager::OnBannerAdLoadFailed(const engine::AdError& error) {
    // Load and show errors obey enableDebugLogs too, so with it off a failure leaves no log line
    // from here.
    if (enableDebugLogs)
        engine::Log::Error("AdManager: Banner ad failed to load: " + error.message);
}

void AdManager::OnBannerAdClicked() {
    Info("Banner ad clicked");
}

void AdManager::OnBannerAdImpressionRecorded() {
    Info("Banner ad impression recorded");
}

void AdManager::OnInterstitialAdLoaded() {
    isInterstitialReady = true;
    Info("Interstitial ad loaded successfully");
}

void AdManager::OnInterstitialAdFailedToLoad(const engine::AdError& error) {
    isInterstitialReady = false;
    if (enableDebugLogs)
        engine::Log::Error("AdManager: Interstitial ad failed to load: " + error.message);
}

void AdManager::OnInterstitialAdOpened() {
    Info("Interstitial ad opened");
}

void AdManager::OnInterstitialAdClosed() {
    // Already false after a forced show. The cooldown stamp is left alone, so the wait runs from
    // the moment of showing, not of closing.
    isInterstitialReady = false;
    Info("Interstitial ad closed");
}

void AdManager::OnInterstitialAdFailedToShow(const engine::AdError& error) {
    isInterstitialReady = false;
    if (enableDebugLogs)
        engine::Log::Error("AdManager: Interstitial ad failed to show: " + error.message);
}

void AdManager::OnInterstitialAdClicked() {
    Info("Interstitial ad clicked");
}

void AdManager::OnInterstitialAdImpressionRecorded() {
    Info("Interstitial ad impression recorded");
}

// Settings and ad unit ids are registered as Field, the values that change during play as State.
void AdManager::Reflect(engine::TypeBuilder<AdManager>& type) {
    type.Field<&AdManager::interFirstShowLevel>("interFirstShowLevel")
        .Field<&AdManager::interCooldown>("interCooldown")
        .Field<&AdManager::android_bannerAdUnitId>("android_bannerAdUnitId")
        .Field<&AdManager::android_interstitialAdUnitId>("android_interstitialAdUnitId")
        .Field<&AdManager::ios_bannerAdUnitId>("ios_bannerAdUnitId")
        .Field<&AdManager::ios_interstitialAdUnitId>("ios_interstitialAdUnitId")
        .Field<&AdManager::adUnitIdBanner>("adUnitIdBanner")
        .Field<&AdManager::adUnitIdInter>("adUnitIdInter")
        .Field<&AdManager::enableDebugLogs>("enableDebugLogs")
        .State<&AdManager::isInterstitialReady>("isInterstitialReady")
        .State<&AdManager::lastInterstitialShownTime>("lastInterstitialShownTime")
        .State<&AdManager::currentLevel>("currentLevel")
        .State<&AdManager::hasShownInterstitialBefore>("hasShownInterstitialBefore");
}

}  // namespace tz::vesk::game
