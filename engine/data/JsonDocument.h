// Wobble engine — reading JSON text for the data layer. Internal to engine/data's sources: it
// pulls in nlohmann/json, which no public header may include.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonPointer.h"
#include "engine/core/SceneSource.h"
#include "engine/core/TextFile.h"

namespace engine::data_detail {

using Json = nlohmann::json;

/// Parses `text`; on a syntax error fills `error` with `fileName` and the line and column.
bool ParseJson(std::string_view text, std::string_view fileName, Json& out, LoadError& error);

/// The JSON type of `value` in the words messages use: "a string", "an array", ...
std::string_view DescribeJsonType(const Json& value);

}  // namespace engine::data_detail
