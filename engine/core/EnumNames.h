// Wobble engine — one name table mechanism for every enumeration that data or text names.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

/// One entry of an enumeration's name table.
struct EnumEntry {
    int value;
    std::string_view name;
};

/// Specialise for an enumeration E with `static constexpr EnumEntry entries[] = {...};`
/// (WOBBLE_ENUM_NAMES does it). Enumerations without a table have no names.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::entries;
};

template <NamedEnum E>
std::span<const EnumEntry> EnumEntries() {
    return std::span<const EnumEntry>(EnumNames<E>::entries);
}

/// The name of `value`, or an empty view when the value has no name.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const EnumEntry& e : EnumEntries<E>())
        if (e.value == static_cast<int>(value)) return e.name;
    return {};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry& e : EnumEntries<E>())
        if (e.name == name) return static_cast<E>(e.value);
    return std::nullopt;
}

template <NamedEnum E>
bool EnumIsDefined(E value) {
    return !EnumName(value).empty();
}

}  // namespace engine

/// WOBBLE_ENUM_NAMES(ns::Sounds, {0, "Collect"}, {1, "Press"}) at namespace scope.
#define WOBBLE_ENUM_NAMES(Type, ...)                                    \
    template <>                                                         \
    struct engine::EnumNames<Type> {                                    \
        static constexpr ::engine::EnumEntry entries[] = {__VA_ARGS__}; \
    }
