// Wobble — the game's reads and writes of the preference store.
#pragma once

#include <cstdint>
#include <string_view>

namespace tz::vesk::game {

/// The stored value of `key`; 0 when it is absent or the game has no preference store (some
/// tests and tools).
std::int32_t ReadPreference(std::string_view key);

/// Stores `value` under `key`; without a preference store nothing is kept.
void WritePreference(std::string_view key, std::int32_t value);

}  // namespace tz::vesk::game
