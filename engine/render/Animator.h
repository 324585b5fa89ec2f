// Wobble engine — an animation controller's parameters: triggers, bools, integers, floats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class AnimatorParameterKind : int { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Trigger;
};

/// The parameter side of an animation controller: the parameters the data declares
/// (`_parameterNames` with `_parameterKinds` beside them) and their values. A trigger stays set
/// until it is reset or a state change consumes it (`ConsumeTrigger`, for whatever plays the
/// states). Naming a parameter the controller does not have logs a warning and does nothing,
/// so a content typo is visible but harmless.
class Animator final : public Component {
public:
    /// Declared parameters in the controller's order.
    std::vector<AnimatorParameter> Parameters() const;
    bool HasParameter(std::string_view name, AnimatorParameterKind kind) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    /// Clears the trigger and reports whether it was set.
    bool ConsumeTrigger(std::string_view name);
    /// How often SetTrigger was called for `name` since the animator was created.
    int TriggerCount(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    /// Adds a parameter at run time (tests, generated content); its value starts at zero.
    void AddParameter(std::string name, AnimatorParameterKind kind);

    static void Reflect(TypeBuilder<Animator>& type);

private:
    struct Value {
        double number = 0.0;  ///< float, int and bool values and the trigger's set flag
        int triggerCount = 0;
    };
    /// The index of `name` with kind `kind`, or -1 after logging a warning.
    int Find(std::string_view name, AnimatorParameterKind kind) const;
    Value* ValueOf(std::string_view name, AnimatorParameterKind kind);
    const Value* ValueOf(std::string_view name, AnimatorParameterKind kind) const;

    std::vector<std::string> _parameterNames;
    std::vector<AnimatorParameterKind> _parameterKinds;
    mutable std::vector<Value> _values;  ///< sized to the parameters on first use
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::AnimatorParameterKind, {0, "Trigger"}, {1, "Bool"}, {2, "Int"},
                  {3, "Float"});
