// Wobble framework — helpers for animation controllers.
#pragma once

namespace engine {
class Animator;
}

namespace tz::vesk::framework::extensions {

class AnimatorExtensions {
public:
    /// Resets every trigger parameter of `animator`, in the controller's order; parameters of
    /// other kinds keep their values.
    static void ResetAllTriggers(engine::Animator& animator);
};

}  // namespace tz::vesk::framework::extensions
