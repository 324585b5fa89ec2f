// Wobble framework — helpers for animation controllers.
#include "framework/extensions/AnimatorExtensions.h"

#include "engine/render/Animator.h"

namespace tz::vesk::framework::extensions {

// Walks the animator's parameter list and resets by name each entry whose kind is Trigger, so an
// animator with no triggers is left untouched.
void AnimatorExtensions::ResetAllTriggers(engine::Animator& animator) {
    for (const engine::AnimatorParameter& parameter : animator.Parameters())
        if (parameter.kind == engine::AnimatorParameterKind::Trigger)
            animator.ResetTrigger(parameter.name);
}

}  // namespace tz::vesk::framework::extensions
