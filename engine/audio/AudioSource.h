// Wobble engine — a component that plays clips: its own clip, and one-shots layered over it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioClip;

/// Plays its clip (`_clip`, a clip name or path, see AudioClip) with Play, and any number of
/// other clips with PlayOneShot, which neither stops nor replaces what the source plays. Mute
/// and volume act on everything the source plays, one-shots already under way included, so a
/// muted source goes quiet at once and its later requests still run, unheard. Stop ends every
/// voice of the source; so do disabling and destroying it.
///
/// Plays go to the engine's AudioSystem back end; without one they do nothing.
class AudioSource final : public Component {
public:
    /// Starts the source's clip from the beginning (restarting it if it plays); one-shots
    /// continue.
    void Play();
    /// Plays `clip` once over whatever plays, at `volumeScale` × the source's volume.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    /// Same, by clip name or path; an empty reference plays nothing.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);
    /// Ends the clip and every one-shot of this source.
    void Stop();

    /// The source's own clip is playing (one-shots do not count; see ActiveVoiceCount).
    bool IsPlaying() const;
    /// Voices of this source still playing, the clip and one-shots together.
    int ActiveVoiceCount() const;

    const std::string& Clip() const { return _clip; }
    void SetClip(std::string nameOrPath) { _clip = std::move(nameOrPath); }
    void SetClip(const AudioClip& clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    static void Reflect(TypeBuilder<AudioSource>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
    };
    AudioBackend* Backend() const;
    float EffectiveVolume(float scale) const;
    void ApplyVolumes();
    void Prune();
    VoiceId Start(const AudioClip& clip, float scale, bool loop, bool oneShot);

    std::string _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;

    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
    static constexpr std::size_t ONE_SHOT_CAPACITY = 16;
};

}  // namespace engine
