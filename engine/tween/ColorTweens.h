// Wobble engine — colour and alpha tweens of any colour reached through a getter and a setter
// (an image's colour, a text's colour, a material's named colour property).
#pragma once

#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

/// Tweens the whole colour to `end`; `target` (the component that owns the colour) makes the
/// tween stop once it is destroyed and lets killing by target find it.
template <class Getter, class Setter>
Tween DoColor(TweenSystem& tweens, const Ref<Object>& target, Getter&& getter, Setter&& setter,
              const Color& end, float duration) {
    return tweens.To(std::forward<Getter>(getter), std::forward<Setter>(setter), end, duration)
        .SetTarget(target);
}

/// Tweens only the alpha channel to `alpha`; the other channels keep whatever they have at each
/// step, so a colour tween of the same colour may run alongside.
template <class Getter, class Setter>
Tween DoFade(TweenSystem& tweens, const Ref<Object>& target, Getter getter, Setter setter,
             float alpha, float duration) {
    return tweens
        .To([getter]() mutable -> float { return static_cast<Color>(getter()).a; },
            [getter, setter](float value) mutable {
                Color color = getter();
                color.a = value;
                setter(color);
            },
            alpha, duration)
        .SetTarget(target);
}

}  // namespace engine
