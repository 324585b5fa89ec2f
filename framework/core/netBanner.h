// Wobble framework — placeholder component of the direct ad network's banner unit.
#pragma once

#include "engine/core/Component.h"

/// Holds nothing; the advertising service keeps a reference to it from the scene data.
class netBanner : public engine::Component {};
