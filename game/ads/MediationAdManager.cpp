// Wobble — the game's advertising: a banner for the whole run, paced interstitials, rewarded ads.
#include "game/ads/MediationAdManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/services/AdReport.h"
#include "engine/services/AdSettings.h"
#include "game/ads/InterstitialPacing.h"
#include "game/flow/GameEvents.h"

namespace tz::vesk::game {

using ads_detail::FillPlaceholder;

namespace {

/// Counts the refusal in the run's ad report and traces it; `detail` follows the reason.
void NoteRefusal(const char* reason, const std::string& detail = {}) {
    // The report service is optional: without one the refusal goes uncounted but is still traced
    // below.
    if (auto* report = engine::Services::Get<engine::AdReport>()) report->Refused(reason);
    engine::Trace::Emit(engine::TraceChannel::Ads, [&] {
        // Just the rewarded constant selects the rewarded wording; any other reason is traced as
        // an interstitial refusal. A second reason for refusing rewarded ads would need its own
        // case here.
        return std::string(reason == engine::AdReport::REFUSED_REWARDED_NOT_READY
                               ? "rewarded request refused: "
                               : "interstitial request refused: ") +
               reason + detail;
    });
}

}  // namespace

// Creation and start --------------------------------------------------------------------------

void MediationAdManager::OnCreate() {
    // A later instance leaves before it touches `instance` or its own settings, so the first
    // manager and its pacing state stay in charge. Destruction is requested here, and OnStart
    // checks for it again.
    if (instance) {
        GetEngine().Destroy(Owner());
        return;
    }
    instance = this;
    // Pacing state and retry counts live in this object, so it has to outlast the scene that
    // created it; otherwise a scene load would reset the cooldown and the first-show rule.
    GetEngine().DontDestroyOnLoad(Owner());
    // Has to happen before OnStart, because InitializeMediationSdk refuses to go on while the key
    // still equals its placeholder.
    ApplyBuildSettings();
}

// Replaces a field only if it still equals the matching default of AdBuildSettings. A scene value
// that differs from that default is kept, even an empty one, and an empty key is then rejected in
// InitializeMediationSdk.
void MediationAdManager::ApplyBuildSettings() {
    const auto* build = engine::Services::Get<engine::AdBuildSettings>();
    // Without build settings the fields keep what the scene gave them; a key left at its
    // placeholder then stops the start-up with an error.
    if (!build) return;
    // A default-constructed settings object supplies the placeholder texts. They have to match the
    // initialisers of this class's fields exactly: if one side is changed alone, that field is no
    // longer recognised as unset and the build's value is not filled in.
    const engine::AdBuildSettings placeholders;
    FillPlaceholder(mediationSdkKey, placeholders.mediationSdkKey, build->mediationSdkKey);
    FillPlaceholder(bannerAdUnitId, placeholders.bannerAdUnitId, build->bannerAdUnitId);
    FillPlaceholder(interstitialAdUnitId, placeholders.interstitialAdUnitId,
                    build->interstitialAdUnitId);
    FillPlaceholder(rewardedAdUnitId, placeholders.rewardedAdUnitId, build->rewardedAdUnitId);
}

void MediationAdManager::OnStart() {
    // A second instance has already asked for its own destruction in OnCreate.
    if (IsDestroying() || instance.Get() != this) return;
    InitializeMediationSdk();
}

// Also reached by a manager that stopped before subscribing, for example for want of an SDK key,
// so the removals must cope with handlers that were not added. The SDK handlers need no removal
// here because Bind reaches the manager through a Ref.
void MediationAdManager::OnDestroy() {
    UnsubscribeFromGameEvents();
}

// Looks the service up on each call instead of keeping a pointer. The result may be null, so
// callers test it, except the three ad set-up methods, which rely on the test in OnSdkInitialized.
engine::AdMediation* MediationAdManager::Sdk() const {
    return engine::Services::Get<engine::AdMediation>();
}

// The one time source for pacing: the stored show time and the elapsed time both come from here,
// so their difference stays on a single clock.
float MediationAdManager::GameClock() const {
    return static_cast<float>(GetTime().time);
}

void MediationAdManager::LogDebug(const std::string& message) const {
    if (enableDebugLogs) engine::Log::Info(LOG_PREFIX + message);
}

// Unlike LogDebug, this ignores `enableDebugLogs`, so load and display failures stay visible when
// debug lines are switched off.
void MediationAdManager::LogError(const std::string& message) const {
    engine::Log::Error(LOG_PREFIX + message);
}

// Initialisation ------------------------------------------------------------------------------

void MediationAdManager::InitializeMediationSdk() {
    LogDebug("Initializing Mediation SDK...");
    // Both an empty key and the untouched placeholder count as unset. Returning here leaves the
    // SDK handler unregistered, so no ad is created and no bus event is followed.
    if (mediationSdkKey.empty() || mediationSdkKey == SDK_KEY_PLACEHOLDER) {
        LogError("SDK Key is not set! Please set it in the MediationAdManager settings.");
        return;
    }
    engine::AdMediation* sdk = Sdk();
    if (!sdk) {
        LogError("No ad-mediation service is available; ads stay off for this run.");
        return;
    }
    // Registered before InitializeSdk, so that an initialised event raised during that call is not
    // missed.
    sdk->OnSdkInitialized.Add(Bind<&MediationAdManager::OnSdkInitialized>());
    sdk->InitializeSdk();
}

// The second half of the start-up, run by the SDK's event. Handlers and first loads come first,
// then the bus, then the banner, which must have been created in InitializeBannerAds before
// ShowBanner refers to its ad unit.
void MediationAdManager::OnSdkInitialized(const engine::AdSdkConfiguration& configuration) {
    isSdkInitialized = true;
    LogDebug("Mediation SDK initialized successfully");
    engine::AdMediation* sdk = Sdk();
    // This test also covers the Initialize calls below, which use the service without checking it.
    if (!sdk) return;
    if (showMediationDebuggerOnInit) {
        LogDebug("Showing Mediation Debugger...");
        sdk->ShowMediationDebugger();
    }
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // Game events are followed only from this point, so `currentLevel` stays 0, below any real
    // level, until a level load is reported after it.
    SubscribeToGameEvents();
    ShowBanner();
    // The report names no network; the SDK's version identifies the mediation layer that runs.
    LogDebug(engine::Format("Mediation Network: {0}", configuration.sdkVersion));
}

// Must run with the mediation service present, as OnSdkInitialized ensures. The handlers are added
// before CreateBanner so that a load result reported during creation still reaches them.
void MediationAdManager::InitializeBannerAds() {
    LogDebug("Initializing Banner Ads...");
    engine::AdMediation* sdk = Sdk();
    engine::BannerAdEvents& events = sdk->Banner;
    events.OnAdLoaded.Add(Bind<&MediationAdManager::OnBannerAdLoaded>());
    events.OnAdLoadFailed.Add(Bind<&MediationAdManager::OnBannerAdLoadFailed>());
    events.OnAdClicked.Add(Bind<&MediationAdManager::OnBannerAdClicked>());
    events.OnAdRevenuePaid.Add(Bind<&MediationAdManager::OnBannerAdRevenuePaid>());
    events.OnAdExpanded.Add(Bind<&MediationAdManager::OnBannerAdExpanded>());
    events.OnAdCollapsed.Add(Bind<&MediationAdManager::OnBannerAdCollapsed>());
    sdk->CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
    // All four components are zero, which gives the banner a fully transparent background.
    sdk->SetBannerBackgroundColor(bannerAdUnitId, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void MediationAdManager::InitializeInterstitialAds() {
    LogDebug("Initializing Interstitial Ads...");
    engine::FullscreenAdEvents& events = Sdk()->Interstitial;
    events.OnAdLoaded.Add(Bind<&MediationAdManager::OnInterstitialAdLoaded>());
    events.OnAdLoadFailed.Add(Bind<&MediationAdManager::OnInterstitialAdLoadFailed>());
    events.OnAdDisplayed.Add(Bind<&MediationAdManager::OnInterstitialAdDisplayed>());
    events.OnAdClicked.Add(Bind<&MediationAdManager::OnInterstitialAdClicked>());
    events.OnAdHidden.Add(Bind<&MediationAdManager::OnInterstitialAdHidden>());
    events.OnAdDisplayFailed.Add(Bind<&MediationAdManager::OnInterstitialAdDisplayFailed>());
    events.OnAdRevenuePaid.Add(Bind<&MediationAdManager::OnInterstitialAdRevenuePaid>());
    // Comes last so that the outcome of the first load, success or failure, finds its handlers in
    // place.
    LoadInterstitial();
}

void MediationAdManager::InitializeRewardedAds() {
    LogDebug("Initializing Rewarded Ads...");
    // Follows the interstitial set-up, with one more event: the reward event, which is the one
    // that runs the caller's callback.
    engine::RewardedAdEvents& events = Sdk()->Rewarded;
    events.OnAdLoaded.Add(Bind<&MediationAdManager::OnRewardedAdLoaded>());
    events.OnAdLoadFailed.Add(Bind<&MediationAdManager::OnRewardedAdLoadFailed>());
    events.OnAdDisplayed.Add(Bind<&MediationAdManager::OnRewardedAdDisplayed>());
    events.OnAdClicked.Add(Bind<&MediationAdManager::OnRewardedAdClicked>());
    events.OnAdHidden.Add(Bind<&MediationAdManager::OnRewardedAdHidden>());
    events.OnAdDisplayFailed.Add(Bind<&MediationAdManager::OnRewardedAdDisplayFailed>());
    events.OnAdReceivedReward.Add(Bind<&MediationAdManager::OnRewardedAdReceivedReward>());
    events.OnAdRevenuePaid.Add(Bind<&MediationAdManager::OnRewardedAdRevenuePaid>());
    LoadRewarded();
}

// Shared by the first load, the delayed retry and the reload after an ad is hidden or fails to
// display. It leaves `isInterstitialReady` alone; the load events set that flag.
void MediationAdManager::LoadInterstitial() {
    LogDebug("Loading Interstitial...");
    if (engine::AdMediation* sdk = Sdk()) sdk->LoadInterstitial(interstitialAdUnitId);
}

void MediationAdManager::LoadRewarded() {
    LogDebug("Loading Rewarded...");
    if (engine::AdMediation* sdk = Sdk()) sdk->LoadRewardedAd(rewardedAdUnitId);
}

// Retries by creating the banner again at the same position. The event handlers from
// InitializeBannerAds are not added a second time.
void MediationAdManager::RetryBannerLoad() {
    LogDebug("Retrying banner load...");
    if (engine::AdMediation* sdk = Sdk())
        sdk->CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
}

// Bus -----------------------------------------------------------------------------------------

void MediationAdManager::SubscribeToGameEvents() {
    // These handlers are bound to this object directly, not through a Ref as the SDK ones are. An
    // addition here needs its counterpart in UnsubscribeFromGameEvents, or the bus could call a
    // destroyed manager.
    GameEvents::OnLevelLoaded.Add<&MediationAdManager::OnLevelLoaded>(*this);
    GameEvents::OnGameStart.Add<&MediationAdManager::OnGameStart>(*this);
    GameEvents::OnGameOver.Add<&MediationAdManager::OnGameOver>(*this);
    GameEvents::OnLevelSuccess.Add<&MediationAdManager::OnLevelSuccess>(*this);
    LogDebug("Subscribed to Game Events");
}

void MediationAdManager::UnsubscribeFromGameEvents() {
    GameEvents::OnLevelLoaded.Remove<&MediationAdManager::OnLevelLoaded>(*this);
    GameEvents::OnGameStart.Remove<&MediationAdManager::OnGameStart>(*this);
    GameEvents::OnGameOver.Remove<&MediationAdManager::OnGameOver>(*this);
    GameEvents::OnLevelSuccess.Remove<&MediationAdManager::OnLevelSuccess>(*this);
}

void MediationAdManager::OnLevelLoaded(int levelIndex) {
    // The event carries a zero-based index while pacing counts from 1: index 2 becomes level 3,
    // the first level that meets the default `interFirstShowLevel` of 3.
    currentLevel = levelIndex + 1;
    LogDebug(engine::Format("Level {0} loaded", currentLevel));
}

void MediationAdManager::OnGameStart() {
    LogDebug(engine::Format("Game started - Level {0}", currentLevel));
    // Starting level 1 never asks for an interstitial, not even after an earlier show. From level
    // 2 on the pacing rules decide: with the default first show level of 3, a first request at
    // level 2 passes this test but is refused and counted in ShowInterstitialAd.
    if (currentLevel >= 2) ShowInterstitialAd();
}

void MediationAdManager::OnGameOver() {
    // The end of a level, lost or won, is just logged; interstitials are requested at game start.
    LogDebug("Game over");
}

void MediationAdManager::OnLevelSuccess() {
    LogDebug("Level success");
}

// Public operations ---------------------------------------------------------------------------

void MediationAdManager::ShowBanner() {
    if (engine::AdMediation* sdk = Sdk()) sdk->ShowBanner(bannerAdUnitId);
    engine::Log::Info("Banner shown");
}

void MediationAdManager::HideBanner() {
    if (engine::AdMediation* sdk = Sdk()) sdk->HideBanner(bannerAdUnitId);
    LogDebug("Banner hidden");
}

void MediationAdManager::ShowInterstitialAd() {
    // The negated form of ads_detail::LevelAllows. The rules are spelled out step by step here so
    // that each refusal can report its own reason; a change to them must also be made in
    // InterstitialPacing.h, or IsInterstitialReadyToShow will disagree.
    if (!hasShownInterstitialBefore && currentLevel < interFirstShowLevel) {
        LogDebug(
            engine::Format("Interstitial not shown - first show level is {0}, current level is {1}",
                           interFirstShowLevel, currentLevel));
        NoteRefusal(engine::AdReport::REFUSED_FIRST_SHOW_LEVEL,
                    engine::Format(" (level {0} of {1})", currentLevel, interFirstShowLevel));
        return;
    }
    // The last show time starts at 0, so the launch itself opens a cooldown: 12 s into the run,
    // with a cooldown of 30 s, the request is refused with 18.0 s left. At exactly 30 s it passes.
    const float elapsed = GameClock() - lastInterstitialShownTime;
    if (elapsed < interCooldown) {
        LogDebug(engine::Format("Interstitial not shown - cooldown active. Remaining: {0:F1}s",
                                interCooldown - elapsed));
        NoteRefusal(engine::AdReport::REFUSED_COOLDOWN,
                    engine::Format(" ({0:F1}s left)", interCooldown - elapsed));
        return;
    }
    engine::AdMediation* sdk = Sdk();
    // Asks the SDK itself instead of `isInterstitialReady`, which merely reflects the last event
    // received.
    if (!sdk || !sdk->IsInterstitialReady(interstitialAdUnitId)) {
        LogDebug("Interstitial not shown - ad is not ready");
        NoteRefusal(engine::AdReport::REFUSED_NOT_READY);
        return;
    }
    sdk->ShowInterstitial(interstitialAdUnitId);
    // Recorded at the request, not at the displayed event. A show that then fails to display has
    // therefore still lifted the first-show level rule and started a new cooldown.
    hasShownInterstitialBefore = true;
    lastInterstitialShownTime = GameClock();
    LogDebug("Interstitial shown");
    engine::Trace::Emit(engine::TraceChannel::Ads, [&] {
        return engine::Format("interstitial request shown at {0:F2}s", lastInterstitialShownTime);
    });
}

void MediationAdManager::ShowRewardedAd(std::function<void()> onRewardEarned) {
    engine::AdMediation* sdk = Sdk();
    // Rewarded ads have no level rule or cooldown; readiness in the SDK is the sole condition. On
    // refusal the new callback is dropped without being run, and one stored earlier is left as it
    // was.
    if (!sdk || !sdk->IsRewardedAdReady(rewardedAdUnitId)) {
        LogDebug("Rewarded not shown - ad is not ready");
        NoteRefusal(engine::AdReport::REFUSED_REWARDED_NOT_READY);
        return;
    }
    // Stored before the show so that a reward event raised during the call finds it. It replaces a
    // callback left over from an earlier ad that was closed without granting its reward.
    _onRewardEarnedCallback = std::move(onRewardEarned);
    sdk->ShowRewardedAd(rewardedAdUnitId);
    LogDebug("Rewarded shown");
    engine::Trace::Write(engine::TraceChannel::Ads, "rewarded request shown");
}

bool MediationAdManager::IsInterstitialReadyToShow() const {
    // Uses the event-driven flag and writes no refusal to the report, so it can be polled freely.
    // It may differ briefly from ShowInterstitialAd, which asks the SDK.
    return ads_detail::ReadyToShow(isInterstitialReady, hasShownInterstitialBefore, currentLevel,
                                   interFirstShowLevel, GameClock() - lastInterstitialShownTime,
                                   interCooldown);
}

float MediationAdManager::GetInterstitialCooldownRemaining() const {
    // With the last show at 100 s and a cooldown of 30 s, the result is 18 at 112 s and 0 from 130
    // s on. The level rule and ad readiness play no part in it.
    return ads_detail::CooldownRemaining(GameClock() - lastInterstitialShownTime, interCooldown);
}

void MediationAdManager::SetInterFirstShowLevel(int level) {
    // Takes effect at the next request and is not range-checked. A value of 0 or less disables the
    // level rule, since `currentLevel` starts at 0; it has no effect once a first interstitial has
    // been shown.
    interFirstShowLevel = level;
    LogDebug(engine::Format("Inter first show level set to {0}", level));
}

void MediationAdManager::SetInterCooldown(float cooldown) {
    // Also applies to a cooldown already running: 12 s after a show, lowering it from 30 to 10
    // ends the wait at once. Zero or less removes the wait.
    interCooldown = cooldown;
    LogDebug(engine::Format("Inter cooldown set to {0}s", cooldown));
}

// SDK events ----------------------------------------------------------------------------------

namespace {

/// 2^min(attempt, 6) seconds: 2, 4, 8, 16, 32, then 64 for every later attempt.
float RetryDelay(int attempt) {
    // Clamping before the shift keeps the result between 1 and 64 and prevents an over-wide shift
    // after many failures. Both callers increment their counter first, so the first wait is 2 s,
    // not 1.
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

}  // namespace

void MediationAdManager::OnBannerAdLoaded(const std::string&, const engine::AdInfo& adInfo) {
    isBannerLoaded = true;
    engine::Log::Info("Banner loaded: " + adInfo.networkName);
}

void MediationAdManager::OnBannerAdLoadFailed(const std::string&, const engine::AdError& error) {
    isBannerLoaded = false;
    engine::Log::Info("Banner failed to load: " + error.message);
    // The delay is fixed, with no attempt counter. The method is found by name, so the string must
    // match the operation registered in Reflect.
    Invoke("RetryBannerLoad", 3.0f);
    engine::Trace::Write(engine::TraceChannel::Ads, "banner retry in 3s");
}

void MediationAdManager::OnBannerAdClicked(const std::string&, const engine::AdInfo& adInfo) {
    LogDebug("Banner clicked: " + adInfo.networkName);
}

void MediationAdManager::OnBannerAdRevenuePaid(const std::string&, const engine::AdInfo& adInfo) {
    // The dollar sign is literal text in front of the `{0}` placeholder.
    LogDebug(engine::Format("Banner revenue: ${0} ({1})", adInfo.revenue, adInfo.networkName));
}

void MediationAdManager::OnBannerAdExpanded(const std::string&, const engine::AdInfo&) {
    LogDebug("Banner expanded");
}

void MediationAdManager::OnBannerAdCollapsed(const std::string&, const engine::AdInfo&) {
    LogDebug("Banner collapsed");
}

void MediationAdManager::OnInterstitialAdLoaded(const std::string&, const engine::AdInfo& adInfo) {
    isInterstitialReady = true;
    // Ends the back-off series, so the next failed load waits 2 s again.
    interstitialRetryAttempt = 0;
    LogDebug("Interstitial loaded: " + adInfo.networkName);
}

void MediationAdManager::OnInterstitialAdLoadFailed(const std::string&,
                                                    const engine::AdError& error) {
    // Counted before the delay is worked out: the first failure gives attempt 1 and 2 s, the fifth
    // 32 s, the sixth and later ones 64 s.
    ++interstitialRetryAttempt;
    isInterstitialReady = false;
    LogError(engine::Format("Interstitial failed to load: {0} (Attempt: {1})", error.message,
                            interstitialRetryAttempt));
    Invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt));
    engine::Trace::Emit(engine::TraceChannel::Ads, [&] {
        return engine::Format("interstitial retry in {0}s (attempt {1})",
                              RetryDelay(interstitialRetryAttempt), interstitialRetryAttempt);
    });
}

void MediationAdManager::OnInterstitialAdDisplayed(const std::string&,
                                                   const engine::AdInfo& adInfo) {
    // The readiness flag is not cleared here; it stays set while the ad is on screen, until the
    // hidden or display-failed event.
    LogDebug("Interstitial displayed: " + adInfo.networkName);
}

void MediationAdManager::OnInterstitialAdClicked(const std::string&, const engine::AdInfo& adInfo) {
    LogDebug("Interstitial clicked: " + adInfo.networkName);
}

void MediationAdManager::OnInterstitialAdHidden(const std::string&, const engine::AdInfo&) {
    // Cleared before the reload: if the SDK reported the new ad as loaded during LoadInterstitial,
    // clearing afterwards would wipe out that result.
    isInterstitialReady = false;
    LogDebug("Interstitial hidden");
    LoadInterstitial();
}

void MediationAdManager::OnInterstitialAdDisplayFailed(const std::string&,
                                                       const engine::AdError& error,
                                                       const engine::AdInfo&) {
    // The same clear-then-reload order as after a hidden ad. The reload starts without a delay and
    // leaves the retry count unchanged; just a failed load brings in the back-off.
    isInterstitialReady = false;
    LogError("Interstitial display failed: " + error.message);
    LoadInterstitial();
}

void MediationAdManager::OnInterstitialAdRevenuePaid(const std::string&,
                                                     const engine::AdInfo& adInfo) {
    LogDebug(
        engine::Format("Interstitial revenue: ${0} ({1})", adInfo.revenue, adInfo.networkName));
}

void MediationAdManager::OnRewardedAdLoaded(const std::string&, const engine::AdInfo& adInfo) {
    // Feeds IsRewardedReady for callers; ShowRewardedAd does not read it but asks the SDK.
    isRewardedReady = true;
    rewardedRetryAttempt = 0;
    LogDebug("Rewarded loaded: " + adInfo.networkName);
}

void MediationAdManager::OnRewardedAdLoadFailed(const std::string&, const engine::AdError& error) {
    // Counted apart from the interstitial attempts, so trouble with one ad type does not lengthen
    // the other's waits.
    ++rewardedRetryAttempt;
    isRewardedReady = false;
    LogError(engine::Format("Rewarded failed to load: {0} (Attempt: {1})", error.message,
                            rewardedRetryAttempt));
    Invoke("LoadRewarded", RetryDelay(rewardedRetryAttempt));
    engine::Trace::Emit(engine::TraceChannel::Ads, [&] {
        return engine::Format("rewarded retry in {0}s (attempt {1})",
                              RetryDelay(rewardedRetryAttempt), rewardedRetryAttempt);
    });
}

void MediationAdManager::OnRewardedAdDisplayed(const std::string&, const engine::AdInfo& adInfo) {
    LogDebug("Rewarded displayed: " + adInfo.networkName);
}

void MediationAdManager::OnRewardedAdClicked(const std::string&, const engine::AdInfo& adInfo) {
    LogDebug("Rewarded clicked: " + adInfo.networkName);
}

void MediationAdManager::OnRewardedAdHidden(const std::string&, const engine::AdInfo&) {
    // Closing the ad neither runs nor clears the stored callback. The reward event decides that on
    // its own, whether it arrives before or after this one.
    isRewardedReady = false;
    LogDebug("Rewarded hidden");
    LoadRewarded();
}

void MediationAdManager::OnRewardedAdDisplayFailed(const std::string&, const engine::AdError& error,
                                                   const engine::AdInfo&) {
    isRewardedReady = false;
    LogError("Rewarded display failed: " + error.message);
    LoadRewarded();
}

void MediationAdManager::OnRewardedAdReceivedReward(const std::string&,
                                                    const engine::AdReward& reward,
                                                    const engine::AdInfo&) {
    // Amount and label are merely logged; they are not passed to the callback, so the caller
    // decides what the player gets.
    LogDebug(engine::Format("Reward received: {0} {1}", reward.amount, reward.label));
    // Taken out before it runs, so a callback that shows the next rewarded ad keeps its own.
    if (std::function<void()> callback = std::exchange(_onRewardEarnedCallback, nullptr)) {
        engine::Trace::Write(engine::TraceChannel::Ads, "reward callback run");
        // Runs from the local copy, which stays alive even if the callback stores a new one
        // through ShowRewardedAd. A repeated reward event finds the member empty and does nothing.
        callback();
    }
}

void MediationAdManager::OnRewardedAdRevenuePaid(const std::string&, const engine::AdInfo& adInfo) {
    LogDebug(engine::Format("Rewarded revenue: ${0} ({1})", adInfo.revenue, adInfo.networkName));
}

// Reflection ----------------------------------------------------------------------------------

void MediationAdManager::Reflect(engine::TypeBuilder<MediationAdManager>& type) {
    // Settings are registered as fields, run-time values as state. The three operations at the end
    // are the methods that Invoke calls by name for retries, so renaming one means changing its
    // string both here and at the Invoke call.
    type.Field<&MediationAdManager::mediationSdkKey>("mediationSdkKey")
        .Field<&MediationAdManager::showMediationDebuggerOnInit>("showMediationDebuggerOnInit")
        .Field<&MediationAdManager::bannerAdUnitId>("bannerAdUnitId")
        .Field<&MediationAdManager::interstitialAdUnitId>("interstitialAdUnitId")
        .Field<&MediationAdManager::rewardedAdUnitId>("rewardedAdUnitId")
        .Field<&MediationAdManager::interFirstShowLevel>("interFirstShowLevel")
        .Field<&MediationAdManager::interCooldown>("interCooldown")
        .Field<&MediationAdManager::enableDebugLogs>("enableDebugLogs")
        .State<&MediationAdManager::isSdkInitialized>("isSdkInitialized")
        .State<&MediationAdManager::isBannerLoaded>("isBannerLoaded")
        .State<&MediationAdManager::isInterstitialReady>("isInterstitialReady")
        .State<&MediationAdManager::isRewardedReady>("isRewardedReady")
        .State<&MediationAdManager::lastInterstitialShownTime>("lastInterstitialShownTime")
        .State<&MediationAdManager::currentLevel>("currentLevel")
        .State<&MediationAdManager::hasShownInterstitialBefore>("hasShownInterstitialBefore")
        .State<&MediationAdManager::interstitialRetryAttempt>("interstitialRetryAttempt")
        .State<&MediationAdManager::rewardedRetryAttempt>("rewardedRetryAttempt")
        .Operation<&MediationAdManager::LoadInterstitial>("LoadInterstitial")
        .Operation<&MediationAdManager::LoadRewarded>("LoadRewarded")
        .Operation<&MediationAdManager::RetryBannerLoad>("RetryBannerLoad");
}

}  // namespace tz::vesk::game
