// Wobble — the interstitial pacing rule and the build-settings fill-in both ad managers share.
#pragma once

#include <string>

namespace tz::vesk::game::ads_detail {

/// Until the first show, no interstitial before level `firstShowLevel` (1-based); after it the
/// level no longer matters.
inline bool LevelAllows(bool hasShownBefore, int currentLevel, int firstShowLevel) {
    return hasShownBefore || currentLevel >= firstShowLevel;
}

/// Seconds left of `cooldown` when `elapsed` seconds of game clock have passed since the last
/// show (the launch counting as one at time 0); 0 once it has passed.
inline float CooldownRemaining(float elapsed, float cooldown) {
    return elapsed >= cooldown ? 0.0f : cooldown - elapsed;
}

/// The pacing query without side effects: a loaded ad, the level rule and the cooldown.
inline bool ReadyToShow(bool loaded, bool hasShownBefore, int currentLevel, int firstShowLevel,
                        float elapsed, float cooldown) {
    return loaded && LevelAllows(hasShownBefore, currentLevel, firstShowLevel) &&
           elapsed >= cooldown;
}

/// `field` takes `configured` only while it still holds `placeholder`: the scene's own value
/// wins over the build's settings.
inline void FillPlaceholder(std::string& field, const std::string& placeholder,
                            const std::string& configured) {
    if (field == placeholder) field = configured;
}

}  // namespace tz::vesk::game::ads_detail
