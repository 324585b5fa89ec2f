// Wobble — the fixture of the ad manager tests: an engine, a recording ad SDK and the log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/TypeInfo.h"
#include "engine/services/AdReport.h"
#include "engine/services/TestAdMediation.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/MediationAdManager.h"
#include "game/flow/GameEvents.h"

namespace wobble_test {

/// Sets a reflected field by name, failing the test on a misspelt name.
template <class V>
void SetField(engine::Component& component, std::string_view name, const V& value) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    ASSERT_NE(field->address, nullptr) << name;
    *static_cast<V*>(field->address(component)) = value;
}

template <class V>
V GetField(engine::Component& component, std::string_view name) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    if (!field || !field->address) return V{};
    return *static_cast<V*>(field->address(component));
}

/// Frames of a quarter second: game time stays an exact binary fraction, so "30 s after
/// launch" is exactly 30.
class AdsTestScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;
    static constexpr const char* kInter = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    static constexpr const char* kRewarded = "YOUR_REWARDED_AD_UNIT_ID";
    static constexpr const char* kBanner = "YOUR_BANNER_AD_UNIT_ID";

    AdsTestScene() {
        tz::vesk::game::RegisterAdsTypes();
        tz::vesk::game::GameEvents::Reset();
        tz::vesk::game::MediationAdManager::instance = nullptr;
        tz::vesk::game::AdManager::instance = nullptr;
        sdk.SetClock([this] { return engine.GetTime().time; });
    }
    ~AdsTestScene() override {
        engine.DestroyAllNow();
        tz::vesk::game::GameEvents::Reset();
    }

    /// A manager with `key`, started (one frame).
    tz::vesk::game::MediationAdManager& MakeManager(const std::string& key = "a-real-key",
                                                    bool debugLogs = true) {
        auto* manager = engine.CreateObject("MediationAdManager")
                            .AddComponent<tz::vesk::game::MediationAdManager>();
        SetField(*manager, "mediationSdkKey", key);
        SetField(*manager, "enableDebugLogs", debugLogs);
        engine.Tick(kFrame);
        return *manager;
    }

    /// A started manager whose SDK has reported initialised, every load filling at once.
    tz::vesk::game::MediationAdManager& MakeRunningManager() {
        sdk.SetDefaultAnswer(engine::AdKind::Interstitial, engine::TestAdMediation::LoadAnswer{});
        sdk.SetDefaultAnswer(engine::AdKind::Rewarded, engine::TestAdMediation::LoadAnswer{});
        auto& manager = MakeManager();
        sdk.CompleteInitialization();
        sdk.Deliver();
        return manager;
    }

    /// Runs frames for `seconds` of real time, the SDK answering loads after each.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
            engine.Tick(kFrame);
            sdk.Deliver();
        }
    }
    /// Runs until the game clock reads `time`.
    void RunUntil(double time) {
        while (engine.GetTime().time < time - 1e-9) {
            engine.Tick(kFrame);
            sdk.Deliver();
        }
    }

    std::vector<std::string> Lines(std::string_view prefix = "") const {
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.message.starts_with(prefix)) lines.push_back(e.message);
        return lines;
    }

    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::TestAdMediation sdk;
    engine::ScopedService<engine::AdMediation> provideSdk{&sdk};
    engine::AdReport report;
    engine::ScopedService<engine::AdReport> provideReport{&report};
};

}  // namespace wobble_test
