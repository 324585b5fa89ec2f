// Wobble engine — the audio back end that plays through SDL_mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

struct SdlMixerSettings {
    int frequency = 44100;
    int channels = 64;  ///< voices that can sound at once
    int bufferFrames = 1024;
};

/// Each voice is one mixer channel playing a clip loaded once from its WAV file (chunks are
/// kept for the life of the back end, as the game's clips are few and short). Voices that
/// loop repeat until stopped; several one-shots of the same source each take their own
/// channel, so they layer. Muting is the source setting its voices' volume to 0.
///
/// Opening: the default audio device, and when it cannot be opened, SDL's "dummy" driver (the
/// game then runs silent) after one warning line on standard error. The mixer is closed and
/// SDL's audio subsystem released on destruction. Main thread only.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    /// Null only when not even the dummy driver opens; `error` says why.
    static std::unique_ptr<SdlMixerAudioBackend> Open(const SdlMixerSettings& settings,
                                                      std::string& error);
    ~SdlMixerAudioBackend() override;

    VoiceId StartVoice(const VoiceRequest& request) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;

    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& DriverName() const { return _driver; }
    bool IsSilent() const { return _driver == "dummy"; }

private:
    SdlMixerAudioBackend() = default;
    Mix_Chunk* Chunk(const std::string& file);
    int ChannelOf(VoiceId voice) const;

    std::string _driver;
    std::map<std::string, Mix_Chunk*> _chunks;  ///< by file; null for a file that failed
    std::vector<VoiceId> _channelVoice;         ///< the voice each channel plays (0: none)
    VoiceId _nextVoice = 1;
    bool _paused = false;
};

}  // namespace engine
