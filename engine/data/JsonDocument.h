// Wobble engine — the one way JSON text is read. Every reader of outside data (content
// documents, the build file, the layer table, configuration files, input scripts, the preference
// file, the framework's saved values) parses through ParseJson, so the limits below hold
// everywhere and every fault is reported the same way. The header pulls in nlohmann/json: only
// sources of modules that link the JSON library privately include it, never a public header.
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
/// Keeps object members in the order of the text (the framework's records need it).
using OrderedJson = nlohmann::ordered_json;

/// The deepest nesting of arrays and objects a JSON text may have. The readers walk documents
/// recursively, so an unbounded depth would let a hostile file overflow the stack; the shipped
/// content nests fewer than 20 levels.
inline constexpr int MAX_JSON_DEPTH = 64;

/// Parses `text` into `out`. On a fault fills `error` with `fileName`, no pointer (the text has
/// no tree yet) and a message naming the line and column and what was expected: a syntax
/// error, a number beyond the range of a double (`1e400`), or nesting deeper than
/// MAX_JSON_DEPTH. Never throws.
bool ParseJson(std::string_view text, std::string_view fileName, Json& out, LoadError& error);
bool ParseJson(std::string_view text, std::string_view fileName, OrderedJson& out,
               LoadError& error);

/// A JSON number as a float; false for anything else and for numbers beyond the float range
/// (the conversion would be undefined, and an infinite position or speed poisons everything it
/// touches).
bool ToFloat(const Json& value, float& out);

/// The JSON type of `value` in the words messages use: "a string", "an array", ...
std::string_view DescribeJsonType(const Json& value);

/// Fails on the first member of the object `json` (at `pointer`) that is neither in `allowed`
/// nor a comment (a key starting with "//"), naming it and the keys that are allowed.
bool CheckKnownKeys(const Json& json, std::string_view fileName, const std::string& pointer,
                    std::string_view what, std::initializer_list<std::string_view> allowed,
                    LoadError& error);

/// Keys beginning with "//" are comments, so hand-written files can explain themselves.
bool IsCommentKey(std::string_view key);

}  // namespace engine::data_detail
