// Wobble engine — reading JSON text for the data layer. Internal to engine/data's sources: it
// pulls in nlohmann/json, which no public header may include.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/SceneSource.h"

namespace engine::data_detail {

using Json = nlohmann::json;

/// Reads a whole file. False when it cannot be opened or read.
bool ReadTextFile(const std::filesystem::path& path, std::string& text);

/// Parses `text`; on a syntax error fills `error` with `fileName` and the line and column.
bool ParseJson(std::string_view text, std::string_view fileName, Json& out, LoadError& error);

/// Appends one reference token to a JSON pointer, escaping '~' and '/' as RFC 6901 says.
std::string PointerAppend(std::string_view pointer, std::string_view token);
std::string PointerAppend(std::string_view pointer, std::size_t index);

/// The JSON type of `value` in the words messages use: "a string", "an array", ...
std::string_view DescribeJsonType(const Json& value);

}  // namespace engine::data_detail
