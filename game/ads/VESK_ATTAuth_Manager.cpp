// Wobble — the start-up scene's component: analytics, tracking consent, the social SDK, then the
// game scene.
#include "game/ads/VESK_ATTAuth_Manager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/services/Analytics.h"
#include "engine/services/SocialSdk.h"

namespace {

// Runs the start-up steps and keeps their late callbacks harmless. OnStart initialises analytics,
// then either hands the rest to the consent answer or goes straight on; both paths meet in
// InitializeSocialSdk, which activates the SDK itself or leaves that to InitCallback. The steps
// after OnStart are static and look services up afresh, so only the scene load needs the
// component. What the callbacks do carry is a LiveEngine, copied into each lambda.
constexpr const char* kInitName = "SocialSdk.Init";
constexpr const char* kActivateName = "ActivateSocialSdk";

void Write(const char* method, const std::string& message) {
    engine::Log::Info(VESK_ATTAuth_Manager::Framed(method, message));
}

std::string InitializedFlag(const engine::SocialSdk& sdk) {
    return "SocialSdk.IsInitialized : " + engine::ToText(sdk.IsInitialized());
}

void InitializeAnalytics() {
    if (auto* analytics = engine::Services::Get<engine::Analytics>()) analytics->Initialize();
}

/// Owned by the engine it is added to and destroyed with it: a weak hold on its mark tells a
/// callback whether that engine still exists.
class EngineLifeMark final : public engine::EngineSystem {
public:
    // Handing out a weak pointer keeps _alive the sole owner, so the mark expires when this system
    // is destroyed, however many callbacks still hold it.
    std::weak_ptr<const bool> Mark() const { return _alive; }

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace

// Pairs a raw engine pointer with the weak mark that says whether it may still be used. Copies
// share the same mark, so each callback can keep its own.
class VESK_ATTAuth_Manager::LiveEngine {
public:
    explicit LiveEngine(engine::Engine& engine) : _engine(&engine), _alive(MarkOf(engine)) {}

    engine::Engine* Get() const { return _alive.expired() ? nullptr : _engine; }

private:
    static std::weak_ptr<const bool> MarkOf(engine::Engine& engine) {
        // An engine that already carries a mark is reused; one is added only when the lookup
        // returns null.
        auto* mark = engine.GetSystem<EngineLifeMark>();
        if (!mark) mark = &engine.AddSystem(std::make_unique<EngineLifeMark>());
        return mark->Mark();
    }

    engine::Engine* _engine;
    std::weak_ptr<const bool> _alive;
};

std::string VESK_ATTAuth_Manager::Framed(const char* method, const std::string& message) {
    // The first operand must be a std::string: adding a literal to a bare const char* would not
    // compile.
    return std::string(SEPARATOR) + "\n[Class: VESK_ATTAuth_Manager] [Method: " + method + "] | " +
           message;
}

void VESK_ATTAuth_Manager::OnStart() {
    InitializeAnalytics();
    const LiveEngine engine(GetEngine());
    const auto* platform = engine::Services::Get<engine::Platform>();
    auto* consent = engine::Services::Get<engine::TrackingConsent>();
    if (platform && platform->IsIOS()) {
        currentVersion = platform->osVersion;
        // For example, 14.4 continues below without asking, while 14.5 and 15.0 ask if there is a
        // consent service.
        if (currentVersion >= iOS_14_5 && consent) {
            Write("OnStart", "MESSAGE : The platform is iOS " + currentVersion.ToString() +
                                 ". | Tracking authorization requested...");
            // The answer may come after this component is gone; the scene load waits for it
            // only while the component is still there to make it.
            consent->RequestAuthorization(
                [engine, self = engine::Ref<VESK_ATTAuth_Manager>(this)](int status) {
                    // This runs even when the component is gone, since it needs only the captured
                    // engine; LoadNextScene is a member and needs a live manager.
                    AuthorizationTrackingReceived(engine, status);
                    if (VESK_ATTAuth_Manager* manager = self.Get())
                        manager->StartRoutine(manager->LoadNextScene());
                });
            // Without this return the scene would load before the answer, and a second time after
            // it.
            return;
        }
        Write("OnStart", "MESSAGE : The platform is iOS " + currentVersion.ToString() +
                             ", which has no tracking prompt. | " + kInitName + " called...");
    } else {
        Write("OnStart",
              std::string("MESSAGE : The platform is not iOS. | ") + kInitName + " called...");
    }
    InitializeSocialSdk(engine);
    StartRoutine(LoadNextScene());
}

void VESK_ATTAuth_Manager::InitializeSocialSdk(const LiveEngine& engine) {
    auto* sdk = engine::Services::Get<engine::SocialSdk>();
    if (!sdk) {
        Write("InitializeSocialSdk", "ERROR : No social SDK is available.");
        return;
    }
    Write("InitializeSocialSdk", InitializedFlag(*sdk));
    // Init is skipped here, so InitCallback will not run and activation has to happen now.
    if (sdk->IsInitialized()) {
        Write("InitializeSocialSdk", std::string(kActivateName) + " called...");
        ActivateSocialSdk();
        return;
    }
    Write("InitializeSocialSdk", std::string("Calling ") + kInitName + "...");
    // The engine handle is captured by value because the reference points to a local of a caller
    // that may have returned by then.
    sdk->Init(&InitCallback, [engine](bool isGameShown) { OnHideGame(engine, isGameShown); });
}

void VESK_ATTAuth_Manager::InitCallback() {
    auto* sdk = engine::Services::Get<engine::SocialSdk>();
    if (!sdk) return;
    Write("InitCallback", InitializedFlag(*sdk));
    // Being called back does not mean success, so the SDK's own flag decides whether to activate.
    if (!sdk->IsInitialized()) {
        Write("InitCallback", "ERROR : Failed to initialize the social SDK!");
        return;
    }
    Write("InitCallback", std::string(kActivateName) + " called...");
    ActivateSocialSdk();
}

void VESK_ATTAuth_Manager::ActivateSocialSdk() {
    Write("ActivateSocialSdk", "Calling SocialSdk.ActivateApp...");
    if (auto* sdk = engine::Services::Get<engine::SocialSdk>()) sdk->ActivateApp();
}

void VESK_ATTAuth_Manager::OnHideGame(const LiveEngine& engine, bool isGameShown) {
    // A hidden game gets scale 0, which stops scaled time; a shown one gets 1.
    if (engine::Engine* live = engine.Get()) live->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

// The status is only logged: the social SDK is initialised whatever the answer was.
void VESK_ATTAuth_Manager::AuthorizationTrackingReceived(const LiveEngine& engine, int status) {
    Write("AuthorizationTrackingReceived",
          engine::Format("Authorization Tracking Status : {0}", status));
    InitializeSocialSdk(engine);
}

engine::Routine VESK_ATTAuth_Manager::LoadNextScene() {
    GetEngine().LoadScene(GAME_SCENE_INDEX);
    // The co_await is also what makes this function a coroutine returning a Routine.
    co_await engine::WaitFrames{1};
}

void AnalyticsInit::OnStart() {
    InitializeAnalytics();
}
