// Wobble engine — registration of the UI module's component types.
#pragma once

namespace engine {

void RegisterUiTypes();

}  // namespace engine
