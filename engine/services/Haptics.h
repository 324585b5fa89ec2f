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
class Haptics {
public:
    virtual ~Haptics() = default;

    /// Requests an impact; silent while disabled.
    virtual void Play(HapticImpact impact) = 0;
    /// Stops any pattern that is playing.
    virtual void Stop() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;

    void LightImpact() { Play(HapticImpact::Light); }
    void MediumImpact() { Play(HapticImpact::Medium); }
    void HeavyImpact() { Play(HapticImpact::Heavy); }
};

}  // namespace engine
