// Wobble engine — an animation controller's parameters: triggers, bools, integers, floats.
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Keeps an animator's named parameters in parallel vectors, where one index links a name, its kind
// and its value. Setters and getters go through ValueOf, which uses Find to match both name and
// kind and returns null after a warning when nothing fits; setters then do nothing and getters
// give false or zero. Values of all kinds share one double, and their storage is sized on first
// use. A kind missing from a short list counts as Trigger.
std::vector<AnimatorParameter> Animator::Parameters() const {
    std::vector<AnimatorParameter> out;
    out.reserve(_parameterNames.size());
    for (std::size_t i = 0; i < _parameterNames.size(); ++i) {
        const AnimatorParameterKind kind =
            i < _parameterKinds.size() ? _parameterKinds[i] : AnimatorParameterKind::Trigger;
        out.push_back({_parameterNames[i], kind});
    }
    return out;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterKind kind) const {
    for (std::size_t i = 0; i < _parameterNames.size(); ++i) {
        const AnimatorParameterKind k =
            i < _parameterKinds.size() ? _parameterKinds[i] : AnimatorParameterKind::Trigger;
        // Name and kind must both match, so asking for a Bool does not find a Float of the same
        // name. Unlike Find, a miss here logs nothing.
        if (_parameterNames[i] == name && k == kind) return true;
    }
    return false;
}

int Animator::Find(std::string_view name, AnimatorParameterKind kind) const {
    for (std::size_t i = 0; i < _parameterNames.size(); ++i) {
        const AnimatorParameterKind k =
            i < _parameterKinds.size() ? _parameterKinds[i] : AnimatorParameterKind::Trigger;
        if (_parameterNames[i] == name && k == kind) return static_cast<int>(i);
    }
    Log::Warning("Animator: Parameter '" + std::string(name) + "' does not exist.");
    return -1;
}

Animator::Value* Animator::ValueOf(std::string_view name, AnimatorParameterKind kind) {
    const int index = Find(name, kind);
    if (index < 0) return nullptr;
    // Names can arrive by reflection or AddParameter without values, so the gap is filled with
    // zeros here. Growing may move the storage, so a pointer from an earlier call must not be
    // kept.
    if (_values.size() < _parameterNames.size()) _values.resize(_parameterNames.size());
    return &_values[static_cast<std::size_t>(index)];
}

const Animator::Value* Animator::ValueOf(std::string_view name, AnimatorParameterKind kind) const {
    // The cast reuses the lookup above. _values is mutable, so even a getter on a const animator
    // may resize it.
    return const_cast<Animator*>(this)->ValueOf(name, kind);
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = ValueOf(name, AnimatorParameterKind::Trigger)) {
        v->number = 1.0;
        // Counts calls, not changes of state: two sets followed by one ConsumeTrigger leave the
        // flag clear and the count at 2.
        ++v->triggerCount;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = ValueOf(name, AnimatorParameterKind::Trigger)) v->number = 0.0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = ValueOf(name, AnimatorParameterKind::Trigger);
    return v && v->number != 0.0;
}

// Reading and clearing together means one set is acted on once; a second call returns false until
// SetTrigger runs again.
bool Animator::ConsumeTrigger(std::string_view name) {
    Value* v = ValueOf(name, AnimatorParameterKind::Trigger);
    if (!v || v->number == 0.0) return false;
    v->number = 0.0;
    return true;
}

int Animator::TriggerCount(std::string_view name) const {
    const Value* v = ValueOf(name, AnimatorParameterKind::Trigger);
    return v ? v->triggerCount : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = ValueOf(name, AnimatorParameterKind::Bool)) v->number = value ? 1.0 : 0.0;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = ValueOf(name, AnimatorParameterKind::Bool);
    return v && v->number != 0.0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = ValueOf(name, AnimatorParameterKind::Int)) v->number = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = ValueOf(name, AnimatorParameterKind::Int);
    // A double holds every 32-bit int exactly, so rounding gives back the number that was set.
    return v ? static_cast<int>(std::lround(v->number)) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = ValueOf(name, AnimatorParameterKind::Float)) v->number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = ValueOf(name, AnimatorParameterKind::Float);
    return v ? static_cast<float>(v->number) : 0.0f;
}

void Animator::AddParameter(std::string name, AnimatorParameterKind kind) {
    // Evens out the lists before appending. With three names and one kind, two Trigger entries are
    // added first, so the new kind lands at index 3 beside its name.
    _parameterKinds.resize(_parameterNames.size(), AnimatorParameterKind::Trigger);
    _parameterNames.push_back(std::move(name));
    _parameterKinds.push_back(kind);
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    // Only the declarations are reflected; values and trigger counts are run-time state.
    type.Field<&Animator::_parameterNames>("_parameterNames")
        .Field<&Animator::_parameterKinds>("_parameterKinds");
}

}  // namespace engine
