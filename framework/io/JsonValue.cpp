// Wobble framework — the JSON document tree and its text form (the one place that knows the
// JSON library).
#include "framework/io/JsonValue.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "engine/data/JsonDocument.h"

namespace tz::vesk::framework::io {
namespace {

using Json = engine::data_detail::OrderedJson;

// Copies the tree recursively, so the call depth follows the nesting of the value.
Json ToLibrary(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null:
            return nullptr;
        case JsonValue::Kind::Bool:
            return value.AsBool();
        case JsonValue::Kind::Int:
            return value.AsInt();
        case JsonValue::Kind::Float:
            return value.AsNumber();
        case JsonValue::Kind::String:
            return value.AsString();
        case JsonValue::Kind::Array: {
            Json out = Json::array();
            for (const JsonValue& item : value.AsArray()) out.push_back(ToLibrary(item));
            return out;
        }
        case JsonValue::Kind::Object: {
            Json out = Json::object();
            // Object is a plain vector and may hold a key twice; assigning through the key leaves
            // one member, with the later value.
            for (const auto& [key, member] : value.AsObject()) out[key] = ToLibrary(member);
            return out;
        }
    }
    return nullptr;
}

// The reverse of ToLibrary, also recursive. Kinds that JsonValue lacks, discarded and binary,
// become Null.
JsonValue FromLibrary(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        case Json::value_t::boolean:
            return JsonValue::Bool(json.get<bool>());
        case Json::value_t::number_integer:
            return JsonValue::Int(json.get<std::int64_t>());
        case Json::value_t::number_unsigned: {
            const auto value = json.get<std::uint64_t>();
            // Int is signed 64-bit: 9223372036854775807 still fits, while 9223372036854775808
            // becomes a Float. Larger values may lose their low digits there, since a double holds
            // 53 significant bits.
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return JsonValue::Int(static_cast<std::int64_t>(value));
            return JsonValue::Float(static_cast<double>(value));
        }
        case Json::value_t::number_float:
            return JsonValue::Float(json.get<double>());
        case Json::value_t::string:
            return JsonValue::String(json.get<std::string>());
        case Json::value_t::array: {
            JsonValue::Array items;
            items.reserve(json.size());
            for (const Json& item : json) items.push_back(FromLibrary(item));
            return JsonValue::MakeArray(std::move(items));
        }
        case Json::value_t::object: {
            JsonValue::Object members;
            members.reserve(json.size());
            for (const auto& [key, member] : json.items())
                members.emplace_back(key, FromLibrary(member));
            return JsonValue::MakeObject(std::move(members));
        }
        case Json::value_t::binary:
            break;
    }
    return {};
}

}  // namespace

// An Int beyond 2^53 in magnitude may be rounded. For a kind that is not a number, std::get throws
// std::bad_variant_access.
double JsonValue::AsNumber() const {
    if (GetKind() == Kind::Int) return static_cast<double>(AsInt());
    return std::get<double>(_value);
}

// A linear search that returns the first match if a key is repeated. The pointer refers into this
// value's own storage, so it must not be used after the object is changed or destroyed.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (GetKind() != Kind::Object) return nullptr;
    for (const auto& [name, member] : AsObject())
        if (name == key) return &member;
    return nullptr;
}

std::string WriteJsonText(const JsonValue& value) {
    try {
        // The dump throws when a string is not valid UTF-8; the catch turns that into JsonError,
        // so callers need not know the library's exceptions. NaN and infinity have no JSON form
        // and come out as null.
        return ToLibrary(value).dump();
    } catch (const Json::exception& error) {
        throw JsonError(error.what());
    }
}

JsonValue ReadJsonText(std::string_view text) {
    Json json;
    engine::LoadError error;
    // The parser reports bad text through its result and `error`, which becomes the JsonError
    // message; the tree is converted only after a successful parse.
    if (!engine::data_detail::ParseJson(text, "", json, error)) throw JsonError(error.message);
    return FromLibrary(json);
}

// For 0.1f, to_chars yields "0.1", the shortest digits that identify the float, and strtod reads
// them as the double 0.1. A plain cast would keep the float's binary error and print as
// 0.10000000149011612.
double FloatAsDecimal(float value) {
    char buffer[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace tz::vesk::framework::io
