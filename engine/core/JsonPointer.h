// Wobble engine — JSON pointers (RFC 6901), the way every loader names the place of a fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// `pointer` + "/" + `token`, the token escaped as the RFC asks ('~' as "~0", '/' as "~1").
std::string JsonPointerAppend(std::string_view pointer, std::string_view token);
/// `pointer` + "/" + the array index.
std::string JsonPointerAppend(std::string_view pointer, std::size_t index);

}  // namespace engine
