// Wobble engine — the analytics service: progression and design events.
#include "engine/services/Analytics.h"

namespace engine {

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

}  // namespace engine
