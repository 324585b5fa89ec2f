// Wobble engine — the JSON reader's messages in the input module's words.
#pragma once

#include <string>
#include <string_view>

namespace engine::input_detail {

/// "invalid JSON: " and the reader's message without its bracketed exception id.
std::string JsonErrorText(std::string_view readerMessage);

}  // namespace engine::input_detail
