// Wobble engine — saves the preference store at the moments a crash or a kill would lose data.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class PreferenceStore;

/// Writes a changed store at the end of a frame (at most once a second of real time) and at
/// once when the application goes to the background or quits. The store must outlive the
/// engine's systems.
class PreferenceSaver final : public EngineSystem {
public:
    explicit PreferenceSaver(PreferenceStore& store) : _store(store) {}

    void OnEndOfFrame(Engine& engine) override;
    void OnApplicationPause(Engine& engine, bool paused) override;
    void OnApplicationQuit(Engine& engine) override;

private:
    PreferenceStore& _store;
};

}  // namespace engine
