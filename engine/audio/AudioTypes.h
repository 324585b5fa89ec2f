// Wobble engine — registration of the audio module's component types.
#pragma once

namespace engine {

/// Registers AudioSource by its class name. Idempotent.
void RegisterAudioTypes();

}  // namespace engine
