// Wobble engine — the haptics service: preset impacts behind one global switch.
#include "engine/services/Haptics.h"

#include <string>

#include "engine/core/Trace.h"

namespace engine {

// Each call on the service is written to the trace first and then passed to a hook that the
// platform's class implements.
std::string_view HapticImpactWord(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return "light";
        case HapticImpact::Medium:
            return "medium";
        case HapticImpact::Heavy:
            return "heavy";
    }
    // Reached only by a value outside the three named ones.
    return "light";
}

void Haptics::Play(HapticImpact impact) {
    // Traced even while haptics are disabled; holding the impact back is left to PlayImpact.
    Trace::Emit(TraceChannel::Haptics, [&] {
        std::string text(HapticImpactWord(impact));
        text += IsEnabled() ? " impact" : " impact (disabled)";
        return text;
    });
    PlayImpact(impact);
}

void Haptics::Stop() {
    Trace::Write(TraceChannel::Haptics, "stop");
    StopPattern();
}

void Haptics::SetEnabled(bool enabled) {
    Trace::Write(TraceChannel::Haptics, enabled ? "enabled True" : "enabled False");
    ApplyEnabled(enabled);
}

}  // namespace engine
