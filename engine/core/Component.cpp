/*
 * Gives components their access to the engine: nearly every call goes through the owning object to
 * the Engine or its scheduler, which do the actual work. The component keeps only its own flags,
 * and the engine reads them when it decides which hooks to run. Owner and type must therefore be
 * set before most of these methods are used.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

Engine& Component::GetEngine() const {
    return _owner->GetEngine();
}

// Runs from inside the engine's loop over a hook list, so nothing is erased here. The type is
// marked and a flag raised; the engine prunes its lists once that loop ends.
void Component::DropFrameHook(FrameHook hook) {
    // A component made outside an engine (no type, no owner) has no lists to leave.
    if (_type) _type->MarkFrameHookUnused(hook);
    if (_owner) _owner->GetEngine()._frameHooksDropped = true;
}

const Time& Component::GetTime() const {
    return _owner->GetEngine().GetTime();
}

const std::string& Component::TypeName() const {
    return _type->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Set before the engine is called, because CreateComponent reads it to decide whether OnEnable
    // runs.
    _enabled = enabled;
    if (!_owner || _owner->IsTemplate() || IsReleased()) return;
    Engine& engine = _owner->GetEngine();
    // CreateComponent also runs a still pending OnCreate, and does nothing while the object is
    // inactive; activation then calls it again.
    if (enabled)
        engine.CreateComponent(*this);
    else
        engine.DisableComponent(*this);
}

// Stays true after Destroy until the component is released in the destruction pass.
bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner && _owner->ActiveInHierarchy() && !IsReleased() &&
           !_owner->IsTemplate();
}

// The component's own enabled flag is not checked, only the object's state.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_owner || !_owner->ActiveInHierarchy() || _owner->IsTemplate() || IsReleased()) {
        Log::Warning(TypeName() + ": a routine cannot start while the object '" + _owner->Name() +
                     "' is inactive");
        return {};
    }
    return GetEngine().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().GetScheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().GetScheduler().StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // Looked up now, so an unknown name is logged at once and nothing is scheduled.
    const OperationInfo* op = _type->FindOperation(operation);
    if (!op) {
        Log::Error(TypeName() + ": no operation named '" + std::string(operation) + "' to invoke");
        return;
    }
    GetEngine().GetScheduler().Invoke(*this, *op, delaySeconds);
}

void Component::CancelInvoke(std::string_view operation) {
    GetEngine().GetScheduler().CancelInvoke(*this, operation);
}

// The engine cancels these itself on destruction, but DeactivateTree only calls StopAll.
void Component::CancelInvoke() {
    GetEngine().GetScheduler().CancelAllInvokes(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
    return GetEngine().GetScheduler().IsInvoking(*this, operation);
}

}  // namespace engine
