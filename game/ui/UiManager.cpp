// Wobble — the game scene's UI manager.
#include "game/ui/UiManager.h"

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/services/Analytics.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/MediationAdManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Preferences.h"
#include "game/jelly/AnalyticsLevelName.h"
#include "game/jelly/ColDetect.h"
#include "game/ui/UiTrace.h"

namespace tz::vesk::game {

namespace {

// Drives the HUD, the blackout and the result panels from the static GameEvents bus and from two
// buttons. OnStart registers the manager, subscribes it and fills the HUD from stored preferences;
// OnDestroy undoes the subscriptions. A level-loaded event sets _level, which the later result
// handlers report. Both result handlers start the blackout fade and a delayed panel, and the
// restart or next button then hides that panel and publishes the player's choice. Scene objects
// are reached through Ref and checked on use, so a scene may leave some unbound.
constexpr const char* TOTAL_COIN_KEY = "TotalCoin";
constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
constexpr const char* LEVEL_KEY = "Level";

/// The level's number as players count (from 1); wide, so no stored index can overflow it.
std::string LevelNumber(int index) {
    return engine::ToText(static_cast<std::int64_t>(index) + 1);
}

std::string LevelLabel(int index) {
    return "LEVEL " + LevelNumber(index);
}

}  // namespace

void UiManager::OnStart() {
    // The reference reads null once its manager is destroyed, so the manager of a reloaded scene
    // can register here; only a second living one is turned away.
    if (UiManager* registered = _instance.Get(); registered && registered != this) {
        GetEngine().Destroy(Owner());
        // Leaving here keeps _subscribed false, so OnDestroy of the duplicate has nothing to
        // remove.
        return;
    }
    _instance = this;
    InitializeUiManager();
    UpdateLevelTextManually();
}

void UiManager::OnDestroy() {
    if (!_subscribed) return;
    // Mirrors the adds in InitializeUiManager one for one. The bus is static and can outlive this
    // object, so a handler added there without its line here would stay registered for a destroyed
    // manager.
    GameEvents::OnGameStart.Remove<&UiManager::OnGameStartHandler>(*this);
    GameEvents::OnLevelSuccess.Remove<&UiManager::OnLevelSuccessHandler>(*this);
    GameEvents::OnGameOver.Remove<&UiManager::OnGameOverHandler>(*this);
    GameEvents::OnCollectDiamond.Remove<&UiManager::SetDiamond>(*this);
    GameEvents::OnLevelLoaded.Remove<&UiManager::OnLevelLoadedHandler>(*this);
}

void UiManager::InitializeUiManager() {
    GameEvents::OnGameStart.Add<&UiManager::OnGameStartHandler>(*this);
    GameEvents::OnLevelSuccess.Add<&UiManager::OnLevelSuccessHandler>(*this);
    GameEvents::OnGameOver.Add<&UiManager::OnGameOverHandler>(*this);
    GameEvents::OnCollectDiamond.Add<&UiManager::SetDiamond>(*this);
    GameEvents::OnLevelLoaded.Add<&UiManager::OnLevelLoadedHandler>(*this);
    _subscribed = true;

    if (engine::Button* restart = _restartButton.Get())
        restart->OnClick().AddListener<&UiManager::OnRestartButtonClick>(*this);
    if (engine::Button* next = _nextButton.Get())
        next->OnClick().AddListener<&UiManager::OnNextButtonClick>(*this);

    WriteTotal();

    // Set at once rather than through FadeTutorial, so the hint is fully visible from the start,
    // without a fade.
    if (engine::CanvasGroup* tutorial = tutorialCanvasGroup.Get())
        tutorial->SetAlpha(1.0f);
    else
        engine::Log::Error("UI: Tutorial canvas group is null during initialization!");
}

void UiManager::UpdateLevelTextManually() {
    engine::Text* label = _levelText.Get();
    if (!label) {
        engine::Log::Error("UiManager: Level text is null!");
        return;
    }
    // This runs within OnStart, before the manager has heard a level-loaded event, so the index
    // comes from storage. _level is not touched and stays 0 until OnLevelLoadedHandler sets it.
    const int index = ReadPreference(CURRENT_LEVEL_KEY);
    SetUiText(*label, LevelLabel(index));
    engine::Log::Info("UiManager: Level text manually updated to LEVEL " + LevelNumber(index) +
                      " (index: " + engine::ToText(index) + ")");
}

void UiManager::OnLevelLoadedHandler(int levelIndex) {
    _level = levelIndex;
    if (engine::Text* label = _levelText.Get()) SetUiText(*label, LevelLabel(levelIndex));
    engine::Log::Info("UI: Level loaded - Displaying level " + LevelNumber(levelIndex) +
                      " (index: " + engine::ToText(levelIndex) + ")");
    FadeTutorial(1.0f);
}

void UiManager::OnGameStartHandler() {
    FadeTutorial(0.0f);
}

void UiManager::FadeTutorial(float alpha) {
    engine::CanvasGroup* tutorial = tutorialCanvasGroup.Get();
    if (!tutorial) {
        engine::Log::Error("UI: Tutorial canvas group is null!");
        return;
    }
    // The tween's callbacks hold this reference instead of the raw pointer, since the group may be
    // destroyed during the fade; they then read 0 and write nothing.
    const engine::Ref<engine::CanvasGroup> group(*tutorial);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    // Stops a fade still running on the same group, found by the target set below. A game start
    // within 0.2 s of a level load would otherwise leave two tweens writing opposite alphas.
    tweens.Kill(engine::Ref<engine::Object>(group));
    tweens
        .To(
            [group] {
                // Starting from the group's own alpha lets a fade cut short at 0.4 turn back from
                // 0.4 instead of jumping.
                const engine::CanvasGroup* g = group.Get();
                return g ? g->Alpha() : 0.0f;
            },
            [group](float value) {
                if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(value);
            },
            alpha, TUTORIAL_FADE_DURATION)
        .SetTarget(engine::Ref<engine::Object>(group));
}

void UiManager::SetDiamond() {
    // Stored first, since WriteTotal reads the preference back: a total of 41 is saved as 42 and
    // then shown as 42.
    WritePreference(TOTAL_COIN_KEY, ReadPreference(TOTAL_COIN_KEY) + 1);
    WriteTotal();
}

void UiManager::WriteTotal() {
    if (engine::Text* total = _totalDiamond.Get())
        SetUiText(*total, engine::ToText(ReadPreference(TOTAL_COIN_KEY)));
}

void UiManager::FadeBlackoutIn() {
    engine::Image* blackout = _blackBackgroundPanel.Get();
    if (!blackout) return;
    SetUiVisible(blackout->Owner(), true);
    // An earlier fade or ShowBlackoutDirect may have left the image at 95 % black, so it is
    // cleared before the delayed fade; otherwise the screen would be dark through the 1.2 s wait.
    blackout->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    const engine::Ref<engine::Image> image(*blackout);
    engine::DoColor(
        engine::TweenSystem::Of(GetEngine()), engine::Ref<engine::Object>(image),
        [image] {
            const engine::Image* i = image.Get();
            return i ? i->GetColor() : engine::Color::Clear();
        },
        [image](const engine::Color& color) {
            if (engine::Image* i = image.Get()) i->SetColor(color);
        },
        engine::Color{0.0f, 0.0f, 0.0f, BLACKOUT_ALPHA}, BLACKOUT_FADE_DURATION)
        .SetDelay(BLACKOUT_FADE_DELAY);
}

void UiManager::OnGameOverHandler() {
    GameEvents::InvokeCameraShakeStop();
    FadeBlackoutIn();
    if (engine::Analytics* analytics = engine::Services::Get<engine::Analytics>())
        analytics->ProgressionEvent(engine::ProgressionStatus::Fail, AnalyticsLevelName(_level));
    ShowResultPanelLater(&UiManager::_failPanel, false);
}

void UiManager::OnLevelSuccessHandler() {
    FadeBlackoutIn();
    const ColDetect* jelly = _coldetect.Get();
    // Without a jelly the multiplier is 0, so the texts read "0x20" and "0" and the panel still
    // appears. With 6 they read "6x20" and "120".
    const int multiplier = jelly ? jelly->Multiplier() : 0;
    if (engine::Analytics* analytics = engine::Services::Get<engine::Analytics>()) {
        analytics->ProgressionEvent(engine::ProgressionStatus::Complete,
                                    AnalyticsLevelName(_level));
        // The event name takes the stored "Level" value, a different key from the "CurrentLevel"
        // that feeds the HUD at start, and not _level, which names the progression event above.
        analytics->DesignEvent("LevelComplete:" + engine::PaddedText(ReadPreference(LEVEL_KEY), 5) +
                                   ":MultiplierCount",
                               static_cast<float>(multiplier));
    }
    if (engine::Text* text = _multiplierText.Get())
        SetUiText(*text, engine::ToText(multiplier) + "x" + engine::ToText(REWARD_PER_MULTIPLIER));
    if (engine::Text* text = _levelEndDiamondText.Get())
        SetUiText(*text, engine::ToText(multiplier * REWARD_PER_MULTIPLIER));
    if (engine::Text* text = _levelEndLevelText.Get())
        SetUiText(*text, "Level " + LevelNumber(_level) + " Completed!");

    ShowResultPanelLater(&UiManager::_successPanel, true);
}

void UiManager::ShowResultPanelLater(engine::Ref<engine::SceneObject> UiManager::*panel,
                                     bool playSuccessSounds) {
    // The call fires 1.7 s later, when the scene may be gone, so it holds a reference and looks
    // the manager up again.
    const engine::Ref<UiManager> self(*this);
    engine::DelayedCall(
        GetEngine(), RESULT_PANEL_DELAY,
        [self, panel, playSuccessSounds] {
            UiManager* manager = self.Get();
            if (!manager || manager->IsDestroying()) return;
            if (playSuccessSounds)
                if (ColDetect* body = manager->_coldetect.Get())
                    body->SetActionSounds(Sounds::Success);
            if (engine::SceneObject* shown = (manager->*panel).Get()) SetUiVisible(*shown, true);
            manager->_isAnyUIOpen = true;
        },
        true);
}

void UiManager::ShowUI(engine::SceneObject& uiPanel, bool useBlackout) {
    // Shows the blackout in whatever colour it already has; ShowBlackoutDirect is the call that
    // also sets the colour.
    if (useBlackout)
        if (engine::Image* blackout = _blackBackgroundPanel.Get())
            SetUiVisible(blackout->Owner(), true);
    SetUiVisible(uiPanel, true);
    _isAnyUIOpen = true;
}

void UiManager::HideUI(engine::SceneObject& uiPanel, bool hideBlackout) {
    SetUiVisible(uiPanel, false);
    if (hideBlackout)
        if (engine::Image* blackout = _blackBackgroundPanel.Get())
            SetUiVisible(blackout->Owner(), false);
    // A single flag, not a count: hiding one panel marks the UI as closed, whichever others are
    // visible.
    _isAnyUIOpen = false;
}

void UiManager::ShowBlackoutDirect() {
    engine::Image* blackout = _blackBackgroundPanel.Get();
    if (!blackout) return;
    SetUiVisible(blackout->Owner(), true);
    // FadeBlackoutIn resets the image to clear, so its present colour cannot be relied on here.
    // Neither this call nor HideBlackoutDirect changes _isAnyUIOpen.
    blackout->SetColor({0.0f, 0.0f, 0.0f, BLACKOUT_ALPHA});
}

void UiManager::HideBlackoutDirect() {
    if (engine::Image* blackout = _blackBackgroundPanel.Get())
        SetUiVisible(blackout->Owner(), false);
}

void UiManager::OnNextButtonClick() {
    // Hiding the panel first clears _isAnyUIOpen, so listeners to the next-level event find no UI
    // counted as open.
    if (engine::SceneObject* panel = _successPanel.Get()) HideUI(*panel, true);
    RequestInterstitial();
    GameEvents::InvokeNextLevelClicked();
}

void UiManager::OnRestartButtonClick() {
    if (engine::SceneObject* panel = _failPanel.Get()) HideUI(*panel, true);
    RequestInterstitial();
    GameEvents::InvokeRestartLevelClicked();
}

void UiManager::RequestInterstitial() {
    // The ad mediation manager is asked here, before the bus hears of the choice, so that it
    // decides with the level count of the level just finished. It returns at once whether or
    // not an ad shows; the game goes on either way.
    if (MediationAdManager* ads = MediationAdManager::Instance()) ads->ShowInterstitialAd();
}

engine::RectTransform* UiManager::DiamondCounterAnchor() const {
    if (engine::RectTransform* icon = _diamondIcon.Get()) return icon;
    const engine::Text* total = _totalDiamond.Get();
    return total ? total->Rect() : nullptr;
}

engine::Button* UiManager::ActiveResultButton() const {
    // ActiveInHierarchy also needs the parents to be active, so a panel under a hidden parent does
    // not count. The fail panel is looked at first and wins if both are up.
    const engine::SceneObject* fail = _failPanel.Get();
    if (fail && fail->ActiveInHierarchy()) return _restartButton.Get();
    const engine::SceneObject* success = _successPanel.Get();
    if (success && success->ActiveInHierarchy()) return _nextButton.Get();
    return nullptr;
}

void UiManager::Receive(const framework::core::BaseEventArgs& /*baseEventArgs*/) {}

void UiManager::Reflect(engine::TypeBuilder<UiManager>& type) {
    type.Base<framework::ui::BaseUIManager>()
        .Field<&UiManager::_coldetect>("_coldetect")
        .Field<&UiManager::_restartButton>("_restartButton")
        .Field<&UiManager::_nextButton>("_nextButton")
        .Field<&UiManager::_successPanel>("_successPanel")
        .Field<&UiManager::_failPanel>("_failPanel")
        .Field<&UiManager::_levelText>("_levelText")
        .Field<&UiManager::_totalDiamond>("_totalDiamond")
        .Field<&UiManager::_multiplierText>("_multiplierText")
        .Field<&UiManager::_levelEndDiamondText>("_levelEndDiamondText")
        .Field<&UiManager::_levelEndLevelText>("_levelEndLevelText")
        .Field<&UiManager::_blackBackgroundPanel>("_blackBackgroundPanel")
        .Field<&UiManager::tutorialCanvasGroup>("tutorialCanvasGroup")
        .Field<&UiManager::_diamondIcon>("_diamondIcon")
        .State<&UiManager::_isAnyUIOpen>("_isAnyUIOpen")
        .State<&UiManager::_level>("_level");
}

}  // namespace tz::vesk::game
