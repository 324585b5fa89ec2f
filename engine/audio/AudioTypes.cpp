// Wobble engine — registration of the audio module's component types.
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void RegisterAudioTypes() {
    RegisterType<AudioSource>("AudioSource");
}

}  // namespace engine
