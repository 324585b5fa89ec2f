// Wobble — the game scene's UI manager: the HUD, the blackout and the two result screens.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/ui/BaseUIManager.h"

class ColDetect;

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace tz::vesk::game {

/// Driven by the bus and by its two buttons:
/// - before the first frame the HUD shows "LEVEL " + (stored "CurrentLevel" + 1) and the stored
///   diamond total ("TotalCoin"); every level-loaded event rewrites the label and fades the
///   tutorial hint in over 0.2 s, game start fades it out;
/// - every collected diamond adds one to "TotalCoin" and the HUD follows;
/// - at game over and level success the blackout is shown clear, darkens to 95 % black between
///   1.2 s and 1.7 s (game time), the analytics events go out, and 1.7 s of real time after the
///   event the fail or success panel appears (a success also plays its sound then). Real time,
///   so a paused game still gets its result screen;
/// - restart and next hide their panel and the blackout, ask for an interstitial and then
///   publish restart-level-clicked or next-level-clicked.
///
/// The first manager that starts is the registered `Instance`; a later one destroys its own
/// object before it subscribes to anything. The success reward (multiplier × 20) is shown only:
/// the stored total is not changed by it.
class UiManager : public framework::ui::BaseUIManager {
public:
    static constexpr int REWARD_PER_MULTIPLIER = 20;
    static constexpr float BLACKOUT_ALPHA = 0.95f;
    static constexpr float BLACKOUT_FADE_DELAY = 1.2f;
    static constexpr float BLACKOUT_FADE_DURATION = 0.5f;
    static constexpr float RESULT_PANEL_DELAY = 1.7f;  ///< seconds of real time
    static constexpr float TUTORIAL_FADE_DURATION = 0.2f;

    /// The registered UI manager; null before the first one starts or once it is destroyed.
    static UiManager* Instance() { return _instance.Get(); }

    bool IsAnyUIOpen() const { return _isAnyUIOpen; }
    int Level() const { return _level; }

    void InitializeUiManager();
    void ShowUI(engine::SceneObject& uiPanel, bool useBlackout);
    void HideUI(engine::SceneObject& uiPanel, bool hideBlackout);
    /// The blackout at 95 % black at once (the settings panel opening).
    void ShowBlackoutDirect();
    void HideBlackoutDirect();

    /// Where collected diamonds fly to: the HUD's diamond icon, or the total's label without
    /// one. Null when the scene has neither.
    engine::RectTransform* DiamondCounterAnchor() const;

    /// The button that acts for the screen shown now (restart on the fail panel, next on the
    /// success panel), or null while no result screen is up. The back key presses it.
    engine::Button* ActiveResultButton() const;

    void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;

    static void Reflect(engine::TypeBuilder<UiManager>& type);

    engine::Ref<ColDetect> _coldetect;
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::SceneObject> _successPanel;
    engine::Ref<engine::SceneObject> _failPanel;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Text> _totalDiamond;
    engine::Ref<engine::Text> _multiplierText;
    engine::Ref<engine::Text> _levelEndDiamondText;
    engine::Ref<engine::Text> _levelEndLevelText;
    engine::Ref<engine::Image> _blackBackgroundPanel;
    engine::Ref<engine::CanvasGroup> tutorialCanvasGroup;
    engine::Ref<engine::RectTransform> _diamondIcon;  ///< optional target of flying diamonds

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnGameStartHandler();
    void OnLevelSuccessHandler();
    void OnGameOverHandler();
    void SetDiamond();
    void OnLevelLoadedHandler(int levelIndex);
    void OnRestartButtonClick();
    void OnNextButtonClick();
    void UpdateLevelTextManually();

    /// Asks the ad mediation manager for an interstitial, whose pacing decides whether one
    /// shows; does nothing while the game has no ad manager.
    void RequestInterstitial();
    void FadeBlackoutIn();
    /// After RESULT_PANEL_DELAY of real time, unless the manager is being destroyed by then:
    /// shows the panel `panel` names as it is at that moment, and counts a UI as open. A level's
    /// success also plays the success sounds on the jelly, before the panel shows.
    void ShowResultPanelLater(engine::Ref<engine::SceneObject> UiManager::*panel,
                              bool playSuccessSounds);
    void FadeTutorial(float alpha);
    void WriteTotal();

    static inline engine::Ref<UiManager> _instance;

    bool _isAnyUIOpen = false;
    int _level = 0;
    bool _subscribed = false;
};

}  // namespace tz::vesk::game
