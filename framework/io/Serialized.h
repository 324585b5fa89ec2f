// Wobble framework — how plain records say which members are stored, and the conversions of
// values to and from JSON document trees.
//
//   struct Score {
//       std::string player;
//       int points = 0;
//       static constexpr auto SerializedFields() {
//           return std::tuple{io::Field("player", &Score::player),
//                             io::Field("points", &Score::points)};
//       }
//   };
//
// A record is written as an object with its listed members under their names, in list order.
// Reading fills the members that the object has, keeps the defaults of those it lacks and
// ignores members it does not know. Supported member types: bool, integers, float, double,
// std::string, enumerations (as their integer value), std::vector, std::optional (null when
// empty), std::map with text keys, and other records.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/JsonPointer.h"
#include "framework/io/JsonValue.h"

namespace tz::vesk::framework::io {

// Turns C++ values into JsonValue trees and back, picking the conversion at compile time from the
// static type. A record takes part by offering SerializedFields, a tuple that pairs names with
// member pointers; both directions walk that tuple and recurse through containers and nested
// records down to scalars. Reading also carries a JSON pointer that grows at each step, so Fail
// can name the exact place. It fills the target in place, so an exception partway leaves the
// members already read changed.
template <class Owner, class M>
struct SerializedField {
    std::string_view name;
    M Owner::*member;
};

// Owner and M are deduced from the member pointer, so a record need not spell them out. The name
// is kept as a view and must outlive the field; a string literal does.
template <class Owner, class M>
constexpr SerializedField<Owner, M> Field(std::string_view name, M Owner::*member) {
    return {name, member};
}

// Checks only that the call compiles, not what it returns; a result that is not tuple-like fails
// later, in std::apply.
template <class T>
concept Serializable = requires {
    T::SerializedFields();
};

template <class T>
JsonValue ToJsonValue(const T& value);
/// Reads `json` into `out`; `pointer` is the place of `json` in its document, for messages.
template <class T>
void FromJsonValue(const JsonValue& json, T& out, const std::string& pointer = "");

namespace serialized_detail {

// The three traits below recognise containers by partial specialisation, whatever their allocator
// or comparator. A map whose key is not std::string matches none of them and ends at the
// static_assert.
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};

// An empty pointer means the document root and is shown as "/", giving for example "/: expected an
// array".
[[noreturn]] inline void Fail(const std::string& pointer, std::string_view expected) {
    throw JsonError((pointer.empty() ? std::string("/") : pointer) + ": expected " +
                    std::string(expected));
}

template <class I>
I ReadInteger(const JsonValue& json, const std::string& pointer) {
    std::int64_t value = 0;
    if (json.GetKind() == JsonValue::Kind::Int) {
        value = json.AsInt();
    } else if (json.GetKind() == JsonValue::Kind::Float) {
        const double d = json.AsNumber();
        // Range first: converting a double beyond the 64-bit range to an integer is undefined.
        if (!(d >= -9.2e18 && d <= 9.2e18)) Fail(pointer, "an integer in range");
        if (d != static_cast<double>(static_cast<std::int64_t>(d))) Fail(pointer, "an integer");
        value = static_cast<std::int64_t>(d);
    } else {
        Fail(pointer, "an integer");
    }
    if constexpr (std::is_signed_v<I>) {
        if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            Fail(pointer, "an integer in range");
    } else {
        if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<I>::max())
            Fail(pointer, "an integer in range");
    }
    return static_cast<I>(value);
}

}  // namespace serialized_detail

template <class T>
JsonValue ToJsonValue(const T& value) {
    using namespace serialized_detail;
    // bool has to come before the integral branch, since std::is_integral holds for it too and it
    // would be written as 0 or 1.
    if constexpr (std::is_same_v<T, bool>) {
        return JsonValue::Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        return JsonValue::Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return JsonValue::Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonValue::Float(FloatAsDecimal(value));
    } else if constexpr (std::is_same_v<T, double>) {
        return JsonValue::Float(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return JsonValue::String(std::string(std::string_view(value)));
    } else if constexpr (IsOptional<T>::value) {
        // An empty optional in a record is still written, as null, rather than left out.
        return value ? ToJsonValue(*value) : JsonValue();
    } else if constexpr (IsVector<T>::value) {
        JsonValue::Array items;
        items.reserve(value.size());
        for (const auto& item : value) items.push_back(ToJsonValue(item));
        return JsonValue::MakeArray(std::move(items));
    } else if constexpr (IsTextMap<T>::value) {
        JsonValue::Object members;
        // std::map iterates in comparator order, so the same content gives the same text whatever
        // the order of insertion.
        for (const auto& [key, item] : value) members.emplace_back(key, ToJsonValue(item));
        return JsonValue::MakeObject(std::move(members));
    } else if constexpr (Serializable<T>) {
        JsonValue::Object members;
        // The fold over the comma operator runs left to right, which is what keeps the members in
        // list order.
        std::apply(
            [&](const auto&... field) {
                (members.emplace_back(std::string(field.name), ToJsonValue(value.*field.member)),
                 ...);
            },
            T::SerializedFields());
        return JsonValue::MakeObject(std::move(members));
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(T) == 0, "this type cannot be stored as JSON");
    }
}

template <class T>
void FromJsonValue(const JsonValue& json, T& out, const std::string& pointer) {
    using namespace serialized_detail;
    using Kind = JsonValue::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (json.GetKind() != Kind::Bool) Fail(pointer, "true or false");
        out = json.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, pointer));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json, pointer);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.IsNumber()) Fail(pointer, "a number");
        const double number = json.AsNumber();
        if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max())))
            Fail(pointer, "a number in range");
        out = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.GetKind() != Kind::String) Fail(pointer, "a string");
        out = json.AsString();
    } else if constexpr (IsOptional<T>::value) {
        if (json.IsNull()) {
            out.reset();
        } else {
            typename T::value_type item{};
            FromJsonValue(json, item, pointer);
            out = std::move(item);
        }
    } else if constexpr (IsVector<T>::value) {
        if (json.GetKind() != Kind::Array) Fail(pointer, "an array");
        const JsonValue::Array& items = json.AsArray();
        out.clear();
        out.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            typename T::value_type item{};
            FromJsonValue(items[i], item, pointer + "/" + std::to_string(i));
            out.push_back(std::move(item));
        }
    } else if constexpr (IsTextMap<T>::value) {
        if (json.GetKind() != Kind::Object) Fail(pointer, "an object");
        out.clear();
        for (const auto& [key, member] : json.AsObject()) {
            typename T::mapped_type item{};
            FromJsonValue(member, item, engine::JsonPointerAppend(pointer, key));
            out.insert_or_assign(key, std::move(item));
        }
    } else if constexpr (Serializable<T>) {
        // A null record reads as the default record, as an empty file does.
        if (json.IsNull()) {
            out = T{};
            return;
        }
        if (json.GetKind() != Kind::Object) Fail(pointer, "an object");
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        if (const JsonValue* member = json.Find(field.name))
                            FromJsonValue(*member, out.*field.member,
                                          engine::JsonPointerAppend(pointer, field.name));
                    }(),
                    ...);
            },
            T::SerializedFields());
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be read from JSON");
    }
}

/// Throws JsonError at the first member of `json` that T does not list, looking into nested
/// records, lists, optionals and maps. Keys starting with "//" are comments. For files whose
/// readers want a misspelt key reported rather than ignored (configuration).
template <class T>
void CheckKnownMembers(const JsonValue& json, const std::string& pointer = "") {
    using namespace serialized_detail;
    if constexpr (IsOptional<T>::value) {
        if (!json.IsNull()) CheckKnownMembers<typename T::value_type>(json, pointer);
    } else if constexpr (IsVector<T>::value) {
        if (json.GetKind() != JsonValue::Kind::Array) return;
        const JsonValue::Array& items = json.AsArray();
        for (std::size_t i = 0; i < items.size(); ++i)
            CheckKnownMembers<typename T::value_type>(items[i], pointer + "/" + std::to_string(i));
    } else if constexpr (IsTextMap<T>::value) {
        if (json.GetKind() != JsonValue::Kind::Object) return;
        for (const auto& [key, member] : json.AsObject())
            CheckKnownMembers<typename T::mapped_type>(member,
                                                       engine::JsonPointerAppend(pointer, key));
    } else if constexpr (Serializable<T>) {
        if (json.GetKind() != JsonValue::Kind::Object) return;
        for (const auto& entry : json.AsObject()) {
            // Named references, not structured bindings: the lambdas below capture them, which
            // clang before 16 (the fuzz build's clang 14) does not allow for bindings.
            const auto& key = entry.first;
            const auto& member = entry.second;
            if (key.rfind("//", 0) == 0) continue;
            const std::string at = engine::JsonPointerAppend(pointer, key);
            std::string names;
            bool known = false;
            std::apply(
                [&](const auto&... field) {
                    (
                        [&] {
                            using M =
                                std::remove_cvref_t<decltype(std::declval<T&>().*field.member)>;
                            if (!names.empty()) names += ", ";
                            names += "\"" + std::string(field.name) + "\"";
                            if (known || field.name != key) return;
                            known = true;
                            CheckKnownMembers<M>(member, at);
                        }(),
                        ...);
                },
                T::SerializedFields());
            if (!known)
                throw JsonError(at + ": unknown key \"" + key + "\" (expected one of " + names +
                                ")");
        }
    }
}

}  // namespace tz::vesk::framework::io
