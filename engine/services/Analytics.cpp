// Wobble engine — the analytics service: progression and design events.
#include "engine/services/Analytics.h"

#include <string>

#include "engine/core/TextFormat.h"
#include "engine/core/Trace.h"

namespace engine {

// ProgressionEvent puts these words into the analytics trace, so renaming one changes the trace
// text.
std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

// The trace comes first, then the back end's hook: Start with "Level00003" traces "progression
// Start Level00003". IsInitialized is not consulted, so recording early events is up to the hook.
void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Trace::Emit(TraceChannel::Analytics, [&] {
        std::string text = "progression ";
        text += ProgressionStatusName(status);
        text += ' ';
        text += progression;
        return text;
    });
    SendProgression(status, progression);
}

// Works as ProgressionEvent does, with the name and value passed on to SendDesign unchanged.
void Analytics::DesignEvent(std::string_view eventName, float value) {
    Trace::Emit(TraceChannel::Analytics, [&] {
        std::string text = "design ";
        text += eventName;
        text += ' ';
        text += ToText(value);
        return text;
    });
    SendDesign(eventName, value);
}

}  // namespace engine
