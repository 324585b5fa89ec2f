// Wobble engine — the haptics service: preset impacts behind one global switch.
#include "engine/services/Haptics.h"

namespace engine {

std::string_view HapticImpactWord(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return "light";
        case HapticImpact::Medium:
            return "medium";
        case HapticImpact::Heavy:
            return "heavy";
    }
    return "light";
}

}  // namespace engine
