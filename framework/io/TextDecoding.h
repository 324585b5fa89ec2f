// Wobble framework — bytes of a text file to UTF-8, by their byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace tz::vesk::framework::io {

/// Honours a UTF-8, UTF-16 (LE/BE) or UTF-32 (LE/BE) byte-order mark and drops it; bytes without
/// one are taken as UTF-8 as they are. Malformed UTF-16/32 units become U+FFFD.
std::string DecodeText(std::string_view bytes);

}  // namespace tz::vesk::framework::io
