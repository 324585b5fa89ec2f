// Wobble engine — what plays sound: the interface every audio back end implements.
#pragma once

#include <cstdint>

#include "engine/core/ObjectId.h"

namespace engine {

class AudioClip;

/// One playing sound. 0 is "no voice".
using VoiceId = std::uint64_t;

struct VoiceRequest {
    const AudioClip* clip = nullptr;
    ObjectId source;      ///< the AudioSource asking, for records and logs
    float volume = 1.0f;  ///< effective volume in [0, 1]: 0 while the source is muted
    bool loop = false;
    bool oneShot = false;  ///< layered over the source's clip rather than being it
    int frame = 0;         ///< the engine frame of the request
};

/// Audio is not scaled by game time: voices play on in real time while the time scale is 0.
/// Sources own their voices and stop them; a back end only reports when a voice has ended.
/// The application chooses the back end: NullAudioBackend headless and in tests, the
/// SDL_mixer one in a window.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts a voice; 0 when it cannot play (no file, no free channel).
    virtual VoiceId StartVoice(const VoiceRequest& request) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    /// Once a frame, with the real time that passed.
    virtual void Update(float /*realDelta*/) {}
    /// The application went to the background (true) or came back (false).
    virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace engine
