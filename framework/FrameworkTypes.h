// Wobble framework — registration of the framework's component types.
#pragma once

namespace tz::vesk::framework {

/// Registers every framework component type with the engine's type registry under its class
/// name. Idempotent; the application and tests call it at start-up.
void RegisterFrameworkTypes();

}  // namespace tz::vesk::framework
