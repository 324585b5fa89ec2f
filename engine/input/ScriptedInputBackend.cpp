// Wobble engine — plays an input script back, frame by frame.
#include "engine/input/ScriptedInputBackend.h"

namespace engine {

void ScriptedInputBackend::CollectEvents(int frame, std::vector<PointerEvent>& out) {
    while (_next < _script.events.size() && _script.events[_next].frame <= frame) {
        out.push_back(_script.events[_next].event);
        ++_next;
    }
}

}  // namespace engine
