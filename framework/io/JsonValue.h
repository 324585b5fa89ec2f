// Wobble framework — a JSON document tree that keeps the JSON library out of headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tz::vesk::framework::io {

/// A value read from or written to JSON text. Objects keep their members in order, so a record
/// is written in the order its fields are declared.
class JsonValue {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    static JsonValue Bool(bool value) { return JsonValue(value); }
    static JsonValue Int(std::int64_t value) { return JsonValue(value); }
    static JsonValue Float(double value) { return JsonValue(value); }
    static JsonValue String(std::string value) { return JsonValue(std::move(value)); }
    static JsonValue MakeArray(Array items = {}) { return JsonValue(std::move(items)); }
    static JsonValue MakeObject(Object members = {}) { return JsonValue(std::move(members)); }

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }

    // Accessors of the held kind; asking for another kind is a programmer error (the readers
    // check the kind first and report bad data with its place).
    bool AsBool() const { return std::get<bool>(_value); }
    std::int64_t AsInt() const { return std::get<std::int64_t>(_value); }
    /// Int or Float as a double.
    double AsNumber() const;
    const std::string& AsString() const { return std::get<std::string>(_value); }
    const Array& AsArray() const { return std::get<Array>(_value); }
    Array& AsArray() { return std::get<Array>(_value); }
    const Object& AsObject() const { return std::get<Object>(_value); }
    Object& AsObject() { return std::get<Object>(_value); }

    /// The member named `key` of an object; null when absent or when this is not an object.
    const JsonValue* Find(std::string_view key) const;

    bool operator==(const JsonValue&) const = default;

private:
    template <class V>
    explicit JsonValue(V value) : _value(std::move(value)) {}

    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> _value;
};

/// Text that is not JSON, or JSON of the wrong shape for the value read from it. The message
/// names the place as a JSON pointer ("/scores/2: expected an integer").
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Compact JSON text (no indentation, no spaces), UTF-8.
std::string WriteJsonText(const JsonValue& value);
/// Parses `text`; throws JsonError when it is not one JSON value.
JsonValue ReadJsonText(std::string_view text);

/// `value` as the double with the same shortest decimal digits, so 0.1f is written as 0.1 rather
/// than 0.10000000149011612 and reads back as the same float.
double FloatAsDecimal(float value);

}  // namespace tz::vesk::framework::io
