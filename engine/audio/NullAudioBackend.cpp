// Wobble engine — an audio back end that plays nothing and records everything.
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

NullAudioBackend::NullAudioBackend() {
    // The records of a level's worth of sounds fit without growing in the frame that plays one.
    _plays.reserve(256);
    _voices.reserve(32);
}

// Each request with a clip leaves a lasting record in _plays and a live voice in _voices. The
// result 0 means no voice; real ids count up from 1.
VoiceId NullAudioBackend::StartVoice(const VoiceRequest& request) {
    if (!request.clip) return 0;
    _plays.push_back({request.clip->Name(), request.source, request.volume, request.loop,
                      request.oneShot, request.frame});
    // A length of 0 would let the next Update erase the voice, even with a delta of 0, so it gets
    // 1 second instead.
    const float length = request.clip->Length() > 0.0f ? request.clip->Length() : UNKNOWN_LENGTH;
    const VoiceId id = _nextId++;
    _voices.push_back({id, request.clip->Name(), request.source, request.volume, request.loop,
                       request.oneShot, length});
    return id;
}

// An id that has already ended matches nothing. The play record stays, so PlayCount does not
// change.
void NullAudioBackend::StopVoice(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

// The volume is stored unclamped. A voice at 0 keeps running down and still counts as playing.
void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    for (Voice& v : _voices)
        if (v.id == voice) v.volume = volume;
}

bool NullAudioBackend::IsVoicePlaying(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

// The pointer aims into _voices, so it must not be kept across StartVoice, StopVoice or Update.
const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

// While paused, no time is taken off. Otherwise a voice with 0.5 seconds left is erased by the
// second of two 0.25 updates.
void NullAudioBackend::Update(float realDelta) {
    if (_paused) return;
    for (Voice& v : _voices)
        if (!v.loop) v.remaining -= realDelta;
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.remaining <= 0.0f; });
}

int NullAudioBackend::PlayCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(_plays.begin(), _plays.end(),
                                          [clip](const PlayRecord& p) { return p.clip == clip; }));
}

// Pausing is not considered: a paused voice with volume above 0 still counts.
bool NullAudioBackend::IsAudible(std::string_view clip) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [clip](const Voice& v) { return v.clip == clip && v.volume > 0.0f; });
}

int NullAudioBackend::AudibleVoiceCount() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [](const Voice& v) { return v.volume > 0.0f; }));
}

}  // namespace engine
