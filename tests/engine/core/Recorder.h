// Test components that write every hook they receive into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

// Each hook appends one entry of the form label.Hook, so a test can compare a whole journal and
// check the order across several objects. With the label "a", OnStart gives "a.OnStart".
class RecorderComponent : public Component {
public:
    // The hooks run inside AddComponent, so a new recorder takes its journal and label from
    // these before it is constructed.
    static inline Journal* nextJournal = nullptr;
    static inline std::string nextLabel = "c";

    // Copied from the static once, during construction, so a later change of nextJournal does not
    // redirect an existing recorder. The journal is not owned and must outlive the recorder's last
    // hook.
    Journal* journal = nextJournal;
    std::string label = nextLabel;

    static void Reflect(TypeBuilder<RecorderComponent>& type) {
        type.Field<&RecorderComponent::label>("label").Operation<&RecorderComponent::Ping>("Ping");
    }
    void Ping() { Note("Ping"); }

    void Note(const std::string& what) {
        // A recorder constructed while nextJournal is null stays silent.
        if (journal) journal->push_back(label + "." + what);
    }

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class RecorderSystem : public EngineSystem {
public:
    // Keeps a reference, so the journal must outlive the system.
    explicit RecorderSystem(Journal& journal) : _journal(journal) {}
    void OnInputPhase(Engine&) override { _journal.push_back("input"); }
    void OnPhysicsStep(Engine&, float) override { _journal.push_back("physics"); }
    void OnAnimationPhase(Engine&, float, float) override { _journal.push_back("animation"); }
    void OnRenderPhase(Engine&) override { _journal.push_back("render"); }
    void OnEndOfFrame(Engine&) override { _journal.push_back("endOfFrame"); }

private:
    Journal& _journal;
};

// Hands the journal and label over through the statics, because AddComponent gives no chance to
// set members before the first hooks run.
inline RecorderComponent& AddRecorder(SceneObject& object, Journal& journal, std::string label) {
    RegisterType<RecorderComponent>("RecorderComponent");
    RecorderComponent::nextJournal = &journal;
    RecorderComponent::nextLabel = std::move(label);
    auto* recorder = object.AddComponent<RecorderComponent>();
    // Cleared so that a recorder added later by other means does not write into this journal. The
    // label is left as it was.
    RecorderComponent::nextJournal = nullptr;
    return *recorder;
}

}  // namespace engine::testing
