// Wobble engine — the service locator through which game code reaches platform services.
#include "engine/core/Services.h"

namespace engine {

std::unordered_map<std::type_index, void*>& Services::Table() {
    static std::unordered_map<std::type_index, void*> table;
    return table;
}

}  // namespace engine
