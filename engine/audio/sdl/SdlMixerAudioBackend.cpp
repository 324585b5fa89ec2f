// Wobble engine — the audio back end that plays through SDL_mixer.
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

#if WOBBLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

#if WOBBLE_HAVE_ALSA
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

/// Keeps ALSA's own diagnostics off standard error while the mixer is open, or puts its default
/// printer back. On a machine without a sound card, SDL's ALSA driver makes the library print
/// a handful of "ALSA lib ..." lines while it looks for a device, before SDL reports the failure
/// that our one warning line carries; SDL goes on looking for devices while audio is open, so
/// the handler stays until the mixer closes. Setting the library's error handler reaches
/// exactly those lines and nothing else: it belongs to the one libasound.so.2 of the process,
/// the one SDL loads. The alternatives are worse: changing SDL's driver order would lose sound
/// where ALSA is the only way to play, and redirecting standard error would hide our own
/// messages too and race with other threads.
void QuietAlsa(bool quiet) {
#if WOBBLE_HAVE_ALSA
    snd_lib_error_set_handler(quiet ? &DropAlsaMessage : nullptr);
#else
    (void)quiet;
#endif
}

// Leaves nothing open on failure: if the mixer does not open, the subsystem started just before is
// released again, so Open can try a second time with another driver. The error text is read before
// that release, since later SDL calls may replace it.
bool OpenMixer(const SdlMixerSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, 2, settings.bufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.3 gives 38 (38.4 rounded). The clamp matters below
// zero too: Mix_Volume takes a negative volume as a query and changes nothing.
int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(const SdlMixerSettings& settings,
                                                                 std::string& error) {
    std::string reason;
    QuietAlsa(true);
    if (!OpenMixer(settings, reason)) {
        // No sound card (a server, a container, CI): play into the dummy driver so that
        // timing and voices behave as with sound.
        std::fprintf(stderr, "wobble: warning: no audio device (%s); running silent\n",
                     reason.c_str());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenMixer(settings, reason)) {
            QuietAlsa(false);
            error = "audio: " + reason;
            return nullptr;
        }
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->_driver = driver != nullptr ? driver : "";
    const int channels = Mix_AllocateChannels(std::max(settings.channels, 1));
    backend->_channelVoice.assign(static_cast<std::size_t>(channels), 0);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : _chunks)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    QuietAlsa(false);
}

// A failed load is kept as null, so a missing file costs one warning and one load attempt however
// often it is requested.
Mix_Chunk* SdlMixerAudioBackend::Chunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr)
        std::fprintf(stderr, "wobble: warning: cannot load sound %s: %s\n", file.c_str(),
                     Mix_GetError());
    _chunks.emplace(file, chunk);
    return chunk;
}

int SdlMixerAudioBackend::ChannelOf(VoiceId voice) const {
    // Channels without a voice hold 0 in the table, so a search for 0 would match one of them.
    if (voice == 0) return -1;
    for (std::size_t channel = 0; channel < _channelVoice.size(); ++channel)
        if (_channelVoice[channel] == voice) return static_cast<int>(channel);
    return -1;
}

VoiceId SdlMixerAudioBackend::StartVoice(const VoiceRequest& request) {
    if (request.clip == nullptr || !request.clip->HasFile()) return 0;
    Mix_Chunk* chunk = Chunk(request.clip->File().string());
    if (chunk == nullptr) return 0;
    // Channel -1 asks for the first free one, and the call fails when all are busy: the new sound
    // is then dropped and no running one is cut off. For the loop count, -1 repeats without end
    // and 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= _channelVoice.size()) return 0;
    // A mixer channel keeps the volume of its previous voice, so it is set anew for each start.
    Mix_Volume(channel, ToMixerVolume(request.volume));
    // A voice started while the application is in the background waits for it to return.
    if (_paused) Mix_Pause(channel);
    const VoiceId voice = _nextVoice++;
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlMixerAudioBackend::StopVoice(VoiceId voice) {
    const int channel = ChannelOf(voice);
    // The mixer reads channel -1 as all channels; without this exit an unknown id would silence
    // everything.
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelVoice[static_cast<std::size_t>(channel)] = 0;
}

void SdlMixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, ToMixerVolume(volume));
}

// The table entry outlives a sound that ends by itself, so the mixer is asked as well. It counts a
// paused channel as playing.
bool SdlMixerAudioBackend::IsVoicePlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // A channel the mixer reused for a later voice belongs to that voice now, so an old id
    // never reads as playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::SetPaused(bool paused) {
    _paused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
