// Wobble engine — haptics on a desktop: logged, and felt where a rumble device exists.
#pragma once

#include <functional>

#include "engine/services/Haptics.h"

namespace engine {

/// Writes "Haptics: <light|medium|heavy> impact" to the log for every impact it plays (none
/// while disabled) and hands it to `rumble` when the application gives one (a game
/// controller's rumble, say); the rumble hook keeps SDL out of this module.
class DesktopHaptics final : public Haptics {
public:
    using Rumble = std::function<void(HapticImpact)>;

    explicit DesktopHaptics(Rumble rumble = {}) : _rumble(std::move(rumble)) {}

    bool IsEnabled() const override { return _enabled; }

private:
    void PlayImpact(HapticImpact impact) override;
    void StopPattern() override;
    void ApplyEnabled(bool enabled) override { _enabled = enabled; }

    Rumble _rumble;
    bool _enabled = true;
};

}  // namespace engine
