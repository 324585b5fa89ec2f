// Wobble — plays the game's short sound effects as the bus requests them.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/Sounds.h"

namespace tz::vesk::game {

/// Nobody calls it: gameplay publishes InvokePlaySounds and this plays the clip of that value
/// once on _audioSource, layered over whatever the source plays. No queue, no throttling, no
/// settings check: muting is the settings panel's, on the same source.
///
/// The clips are clip names or paths (see engine::AudioClip): "collect", "sounds/press.wav".
class SoundManager : public engine::Component {
public:
    /// Handler of OnPlaySounds. A value outside Sounds is logged as an error and plays nothing.
    void PlaySounds(Sounds sound);

    static void Reflect(engine::TypeBuilder<SoundManager>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    /// The clip of `sound`, or null for a value outside Sounds.
    const std::string* ClipOf(Sounds sound) const;

    engine::Ref<engine::AudioSource> _audioSource;
    std::string _collectClip;
    std::string _pressClip;
    std::string _failExplosion;
    std::string _hammerClip;
    std::string _successClip;
    std::string _diamondClip;
};

}  // namespace tz::vesk::game
