// Wobble — the start-up scene's component: analytics, tracking consent, the social SDK, then the
// game scene.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/services/TrackingConsent.h"

namespace engine {
class Engine;
}

/// Before its first frame: initialises the analytics SDK, then
///  - where the platform asks for permission to track (iOS 14.5 and later), asks through the
///    tracking-consent service and waits for the answer, which initialises the social SDK and
///    only then loads the game scene, so that the ads of the game scene start with the answer
///    known;
///  - elsewhere initialises the social SDK and loads the game scene (build index 1) at once,
///    without waiting for the SDK.
///
/// Every line it logs is an info line in one frame:
///   "- - - - - - - - - - - - - - -\n[Class: VESK_ATTAuth_Manager] [Method: <name>] | <message>"
///
/// The scene load destroys the component, so the social SDK's callbacks may come after it is
/// gone: they touch no field, only the SDK, the log and the engine's time scale. They may even
/// come after the engine is gone (the SDK lives as long as the application provides it), and
/// then they leave the time scale alone.
class VESK_ATTAuth_Manager : public engine::Component {
public:
    static constexpr const char* SEPARATOR = "- - - - - - - - - - - - - - -";
    static constexpr int GAME_SCENE_INDEX = 1;

    /// The framed form of every line: separator, line break, class, method, message.
    static std::string Framed(const char* method, const std::string& message);

protected:
    void OnStart() override;

private:
    /// The engine as a callback that outlives it holds it: null once the engine is gone.
    class LiveEngine;

    static void InitializeSocialSdk(const LiveEngine& engine);
    static void InitCallback();
    static void ActivateSocialSdk();
    static void OnHideGame(const LiveEngine& engine, bool isGameShown);
    static void AuthorizationTrackingReceived(const LiveEngine& engine, int status);
    engine::Routine LoadNextScene();

    engine::Version currentVersion;
    engine::Version iOS_14_5{14, 5};
};

/// Initialises the analytics SDK before its first frame, in whatever scene carries it. The SDK
/// makes repeated initialisations harmless.
class AnalyticsInit : public engine::Component {
protected:
    void OnStart() override;
};
