// Wobble engine — a component that plays clips: its own clip, and one-shots layered over it.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {

// "play Hit on Managers/Sound (muted)"
void TracePlay(std::string_view what, const AudioClip& clip, const AudioSource& source) {
    Trace::Emit(TraceChannel::Audio, [&] {
        std::string text(what);
        text += ' ';
        text += clip.Name();
        text += " on ";
        text += source.Owner().Path();
        // A muted source still starts its voices, at volume 0, so the trace marks plays that
        // cannot be heard.
        if (source.Mute()) text += " (muted)";
        return text;
    });
}

}  // namespace

// Looked up afresh on each use rather than kept; null when the engine has no audio system or that
// system holds no back end, so callers test it.
AudioBackend* AudioSource::Backend() const {
    const AudioSystem* system = GetEngine().GetSystem<AudioSystem>();
    return system ? system->Backend() : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
    // _volume is stored as given and limited only here: volume 0.8 with scale 1.5 makes 1.2, sent
    // as 1.
    return _mute ? 0.0f : std::clamp(_volume * scale, 0.0f, 1.0f);
}

// Shared by Play and PlayOneShot. Returns 0 without a back end, or when the back end could not
// start the voice; the caller keeps the id, as nothing is recorded here.
VoiceId AudioSource::Start(const AudioClip& clip, float scale, bool loop, bool oneShot) {
    AudioBackend* backend = Backend();
    if (!backend) return 0;
    VoiceRequest request;
    request.clip = &clip;
    request.source = Id();
    request.volume = EffectiveVolume(scale);
    request.loop = loop;
    request.oneShot = oneShot;
    request.frame = GetTime().frameCount;
    return backend->StartVoice(request);
}

void AudioSource::Play() {
    // The old voice is stopped while its id is still known; once _voice is overwritten, this
    // source could no longer stop it.
    if (AudioBackend* backend = Backend(); backend && _voice != 0) backend->StopVoice(_voice);
    _voice = 0;
    // The name is resolved at each Play, so a clip set while another plays is heard from the next
    // Play on. An empty name leaves the source with no voice.
    if (AudioClip* clip = AudioClipLibrary::Instance().Get(_clip)) {
        TracePlay("play", *clip, *this);
        _voice = Start(*clip, 1.0f, _loop, false);
    }
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    // Ended shots are dropped first, so the list does not grow with every play.
    Prune();
    TracePlay("one-shot", clip, *this);
    // The scale is kept beside the voice so that ApplyVolumes can work out the shot's volume again
    // later. A voice of 0 is not recorded.
    if (const VoiceId voice = Start(clip, volumeScale, false, true); voice != 0)
        _oneShots.push_back({voice, volumeScale});
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    if (AudioClip* found = AudioClipLibrary::Instance().Get(clip)) PlayOneShot(*found, volumeScale);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend()) {
        if (_voice != 0) backend->StopVoice(_voice);
        for (const OneShot& shot : _oneShots) backend->StopVoice(shot.voice);
    }
    // The ids are forgotten even without a back end. A second Stop, as when disabling is followed
    // by destroying, then finds nothing to do.
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = Backend();
    // _voice keeps its id after the clip runs out, so a nonzero id alone does not mean sound; the
    // back end has the last word.
    return backend && _voice != 0 && backend->IsVoicePlaying(_voice);
}

int AudioSource::ActiveVoiceCount() const {
    const AudioBackend* backend = Backend();
    if (!backend) return 0;
    int count = IsPlaying() ? 1 : 0;
    // Ended shots may still be in the list, since this const method cannot prune, so each one is
    // asked about.
    for (const OneShot& shot : _oneShots)
        if (backend->IsVoicePlaying(shot.voice)) ++count;
    return count;
}

void AudioSource::SetClip(const AudioClip& clip) {
    // Only the name is kept, not the clip object; a voice already playing goes on.
    _clip = clip.Name();
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
    // Only a real change is traced, while the volumes below are sent again either way.
    if (mute != _mute)
        Trace::Emit(TraceChannel::Audio,
                    [&] { return std::string(mute ? "mute " : "unmute ") + Owner().Path(); });
    _mute = mute;
    ApplyVolumes();
}

// Sends the current volume and mute to voices already started. With volume 0.5, a shot of scale
// 0.5 goes to 0.25, and to 0 while muted; unmuting brings 0.25 back because the scale was kept.
void AudioSource::ApplyVolumes() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    Prune();
    if (_voice != 0) backend->SetVoiceVolume(_voice, EffectiveVolume(1.0f));
    for (const OneShot& shot : _oneShots)
        backend->SetVoiceVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::Prune() {
    const AudioBackend* backend = Backend();
    if (!backend) {
        // With no back end there is nobody to ask whether a shot still plays, so all are let go.
        _oneShots.clear();
        return;
    }
    std::erase_if(_oneShots,
                  [backend](const OneShot& shot) { return !backend->IsVoicePlaying(shot.voice); });
}

void AudioSource::OnEnable() {
    // Room for the one-shots a source overlaps, so playing one in a frame does not allocate.
    _oneShots.reserve(ONE_SHOT_CAPACITY);
    // This runs at every enable, not just the first: since OnDisable stops the voice, enabling the
    // source again starts the clip from its beginning.
    if (_playOnAwake && !_clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// The strings are the names these members are known by outside the class, apart from the C++
// identifiers. isPlaying has no field behind it and is worked out at each read, as the text "True"
// or "False".
void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field<&AudioSource::_clip>("_clip")
        .ClipName()
        .Field<&AudioSource::_volume>("_volume")
        .Field<&AudioSource::_mute>("_mute")
        .Field<&AudioSource::_loop>("_loop")
        .Field<&AudioSource::_playOnAwake>("_playOnAwake")
        .Property("isPlaying",
                  [](const Component& c) {
                      return std::string(static_cast<const AudioSource&>(c).IsPlaying() ? "True"
                                                                                        : "False");
                  })
        .Operation<&AudioSource::Play>("Play")
        .Operation<&AudioSource::Stop>("Stop");
}

}  // namespace engine
