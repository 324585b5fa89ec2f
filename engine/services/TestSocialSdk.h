// Wobble engine — a social SDK for tests: records calls, completes when told.
#pragma once

#include "engine/services/SocialSdk.h"

namespace engine {

/// `Init` keeps its callbacks until the test calls `CompleteInit(success)`; `HideGame` calls
/// the hide-game callback as the SDK would when its screens come and go.
class TestSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitComplete, HideGameCallback onHideGame) override {
        ++_initCalls;
        _onInit = std::move(onInitComplete);
        _onHideGame = std::move(onHideGame);
    }
    void ActivateApp() override { ++_activations; }

    /// Marks the SDK initialised (or not) and runs the pending completion callback.
    void CompleteInit(bool success) {
        _initialized = success;
        if (auto done = std::move(_onInit)) done();
    }
    void HideGame(bool isGameShown) {
        if (_onHideGame) _onHideGame(isGameShown);
    }
    void SetInitialized(bool initialized) { _initialized = initialized; }
    bool HasPendingInit() const { return static_cast<bool>(_onInit); }

    int InitCalls() const { return _initCalls; }
    int Activations() const { return _activations; }

private:
    InitCallback _onInit;
    HideGameCallback _onHideGame;
    int _initCalls = 0;
    int _activations = 0;
    bool _initialized = false;
};

}  // namespace engine
