// Wobble — plays the game's short sound effects as the bus requests them.
#include "game/flow/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/flow/GameEvents.h"

namespace tz::vesk::game {

void SoundManager::OnStart() {
    GameEvents::OnPlaySounds.Add<&SoundManager::PlaySounds>(*this);
    // Read now, while the level loads, rather than at the first collision that plays one.
    for (const std::string* clip :
         {&_collectClip, &_pressClip, &_failExplosion, &_hammerClip, &_successClip, &_diamondClip})
        engine::AudioClipLibrary::Instance().Preload(*clip);
}

void SoundManager::OnDestroy() {
    // The bus would skip the handler of a destroyed subscriber anyway, but it drops it only at
    // the next sound, by building a new handler list in the middle of a frame.
    GameEvents::OnPlaySounds.Remove<&SoundManager::PlaySounds>(*this);
}

// Returns a pointer to the member itself, not a copy, so it holds only while this component lives.
const std::string* SoundManager::ClipOf(Sounds sound) const {
    // There is no default case, which lets compilers that check enum switches report a Sounds
    // value added without a clip here.
    switch (sound) {
        case Sounds::Collect:
            return &_collectClip;
        case Sounds::Press:
            return &_pressClip;
        case Sounds::FailExplosion:
            return &_failExplosion;
        case Sounds::Hammer:
            return &_hammerClip;
        case Sounds::Success:
            return &_successClip;
        case Sounds::Diamond:
            return &_diamondClip;
    }
    // Reached when an integer outside 0 to 5 was cast to Sounds; 6, for example, ends up here and
    // PlaySounds logs it.
    return nullptr;
}

void SoundManager::PlaySounds(Sounds sound) {
    const std::string* clip = ClipOf(sound);
    if (!clip) {
        engine::Log::Error(engine::Format(
            "SoundManager: Specified argument was out of the range of valid values. (Parameter "
            "'sound') Actual value was {0}.",
            static_cast<int>(sound)));
        return;
    }
    // With no source assigned, or once it is destroyed, a valid request passes silently; only an
    // unknown value is an error.
    if (engine::AudioSource* source = _audioSource.Get()) source->PlayOneShot(*clip);
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& type) {
    type.Field<&SoundManager::_audioSource>("_audioSource")
        .Field<&SoundManager::_collectClip>("_collectClip")
        .ClipName()
        .Field<&SoundManager::_pressClip>("_pressClip")
        .ClipName()
        .Field<&SoundManager::_failExplosion>("_failExplosion")
        .ClipName()
        .Field<&SoundManager::_hammerClip>("_hammerClip")
        .ClipName()
        .Field<&SoundManager::_successClip>("_successClip")
        .ClipName()
        .Field<&SoundManager::_diamondClip>("_diamondClip")
        .ClipName();
}

}  // namespace tz::vesk::game
