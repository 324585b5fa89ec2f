// Wobble engine — saves the preference store at the moments a crash or a kill would lose data.
#include "engine/prefs/PreferenceSaver.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

void PreferenceSaver::OnEndOfFrame(Engine& engine) {
    _store.SaveIfDue(engine.GetTime().realtimeSinceStartup);
}

void PreferenceSaver::OnApplicationPause(Engine&, bool paused) {
    // A phone may kill a backgrounded app without another frame, so the write cannot wait.
    if (paused && _store.IsDirty()) _store.Save();
}

void PreferenceSaver::OnApplicationQuit(Engine&) {
    if (_store.IsDirty()) _store.Save();
}

}  // namespace engine
