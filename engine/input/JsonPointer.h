// Wobble engine — JSON pointer text for the input module's error messages.
#pragma once

#include <string>
#include <string_view>

namespace engine::input_detail {

/// `base` + "/" + `key` with the key escaped as RFC 6901 asks (~ as ~0, / as ~1).
std::string AppendPointer(std::string_view base, std::string_view key);
std::string AppendPointer(std::string_view base, std::size_t index);

/// "invalid JSON: " and the reader's message without its bracketed exception id.
std::string JsonErrorText(std::string_view readerMessage);

/// Reads a whole file into `text`; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace engine::input_detail
