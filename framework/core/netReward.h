// Wobble framework — placeholder component of the direct ad network's rewarded unit.
#pragma once

#include "engine/core/Component.h"

/// Holds nothing; the advertising service keeps a reference to it from the scene data.
class netReward : public engine::Component {};
