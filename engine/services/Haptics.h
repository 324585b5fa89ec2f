// Wobble engine — the haptics service: preset impacts behind one global switch.
#pragma once

#include <string_view>

namespace engine {

enum class HapticImpact : int { Light, Medium, Heavy };

/// "light", "medium", "heavy".
std::string_view HapticImpactWord(HapticImpact impact);

/// Game code asks for impacts; the service plays them only while it is enabled. The switch is
/// the service's own (the settings panel sets it), so impacts requested without checking the
/// player's setting are silent too. Reached through Services::Get<Haptics>().
///
/// The public operations write the haptics trace and hand over to the back end's hooks, so every
/// back end is traced the same way.
class Haptics {
public:
    virtual ~Haptics() = default;

    /// Requests an impact; silent while disabled.
    void Play(HapticImpact impact);
    /// Stops any pattern that is playing.
    void Stop();
    void SetEnabled(bool enabled);
    virtual bool IsEnabled() const = 0;

    void LightImpact() { Play(HapticImpact::Light); }
    void MediumImpact() { Play(HapticImpact::Medium); }
    void HeavyImpact() { Play(HapticImpact::Heavy); }

protected:
    virtual void PlayImpact(HapticImpact impact) = 0;
    virtual void StopPattern() = 0;
    virtual void ApplyEnabled(bool enabled) = 0;
};

}  // namespace engine
