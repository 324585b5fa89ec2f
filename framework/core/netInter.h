// Wobble framework — placeholder component of the direct ad network's interstitial unit.
#pragma once

#include "engine/core/Component.h"

/// The advertising service keeps a reference to it from the scene data. The pacing values are
/// shared by the whole class; nothing reads them yet.
class netInter : public engine::Component {
public:
    static inline float interCooldown = 45.0f;  ///< seconds
    static inline float interTimer = 0.0f;      ///< seconds
};
