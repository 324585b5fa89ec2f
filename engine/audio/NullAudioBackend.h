// Wobble engine — an audio back end that plays nothing and records everything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Keeps every request as a record and every voice as if it played: a voice lasts its clip's
/// length in real time (one second when the length is unknown) unless it loops or is stopped.
/// Headless runs use it; tests read it to see what was heard.
class NullAudioBackend final : public AudioBackend {
public:
    NullAudioBackend();
    struct PlayRecord {
        std::string clip;
        ObjectId source;
        float volume = 1.0f;
        bool loop = false;
        bool oneShot = false;
        int frame = 0;
    };
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        ObjectId source;
        float volume = 1.0f;
        bool loop = false;
        bool oneShot = false;
        float remaining = 0.0f;  ///< seconds left, for voices that do not loop
    };

    static constexpr float UNKNOWN_LENGTH = 1.0f;

    VoiceId StartVoice(const VoiceRequest& request) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void Update(float realDelta) override;
    void SetPaused(bool paused) override { _paused = paused; }

    /// Every request in order, including ones that ended long ago.
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    /// Requests of clip `name`.
    int PlayCount(std::string_view clip) const;
    /// Voices playing now.
    const std::vector<Voice>& Voices() const { return _voices; }
    /// A voice of `clip` is playing now with a volume above 0.
    bool IsAudible(std::string_view clip) const;
    /// Voices playing now with a volume above 0.
    int AudibleVoiceCount() const;
    const Voice* FindVoice(VoiceId voice) const;
    void ClearRecords() { _plays.clear(); }

private:
    std::vector<PlayRecord> _plays;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    bool _paused = false;
};

}  // namespace engine
