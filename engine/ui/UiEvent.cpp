// Wobble engine — listeners set in the scene data.
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void InvokePersistentCalls(const std::vector<Ref<Component>>& targets,
                           const std::vector<std::string>& operations,
                           const std::string& controlName) {
    // Pairs go by index and stop at the shorter list: three targets with two operation names make
    // two calls, the third dropped without a log.
    for (std::size_t i = 0; i < targets.size() && i < operations.size(); ++i) {
        Component* target = targets[i].Get();
        // Checked right before each call, so a target that an earlier operation began destroying
        // is skipped silently.
        if (!target || target->IsDestroying()) continue;
        const OperationInfo* operation = target->Type().FindOperation(operations[i]);
        if (!operation) {
            Log::Error(controlName + ": " + target->TypeName() + " has no operation \"" +
                       operations[i] + "\"");
            continue;
        }
        operation->invoke(*target);
    }
}

}  // namespace engine
