/*
 * Turns a reflected field's current value into log text. FieldValueText finds the value, through
 * the field's address or else its readText callback, and ScalarText formats it by kind. Lists go
 * through ScalarText once per element, while enumerations and references branch off to helpers
 * that look up a name.
 */
#include "engine/core/FieldText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

// The id is resolved on each call, so an id the registry no longer resolves reads "null". A
// component shows its owner first, as in "Player (Mover)".
std::string RefText(ObjectId id) {
    const Object* target = ObjectRegistry::Instance().Resolve(id);
    if (!target) return "null";
    if (const auto* object = dynamic_cast<const SceneObject*>(target)) return object->Name();
    if (const auto* component = dynamic_cast<const Component*>(target))
        return component->Owner().Name() + " (" + component->TypeName() + ")";
    return "Object";
}

// A value missing from the name table falls back to its number, so it still shows up in the log.
std::string EnumText(const FieldInfo& field, int value) {
    for (const EnumEntry& entry : field.enumEntries)
        if (entry.value == value) return std::string(entry.name);
    return ToText(value);
}

std::string ScalarText(const FieldInfo& field, FieldKind kind, const void* address) {
    switch (kind) {
        case FieldKind::Bool:
            return ToText(*static_cast<const bool*>(address));
        case FieldKind::Int:
            return ToText(*static_cast<const int*>(address));
        case FieldKind::Float:
            return ToText(*static_cast<const float*>(address));
        case FieldKind::String:
            return *static_cast<const std::string*>(address);
        case FieldKind::Vec2:
            return ToText(*static_cast<const glm::vec2*>(address));
        case FieldKind::Vec3:
            return ToText(*static_cast<const glm::vec3*>(address));
        case FieldKind::Vec4:
            return ToText(*static_cast<const glm::vec4*>(address));
        case FieldKind::Quat:
            return ToText(*static_cast<const glm::quat*>(address));
        case FieldKind::Color:
            return ToText(*static_cast<const Color*>(address));
        case FieldKind::Enum:
            return EnumText(field, *static_cast<const int*>(address));
        case FieldKind::Ref:
            return RefText(*static_cast<const ObjectId*>(address));
        // FieldValueText unpacks lists before calling here, so only a list nested as an element
        // lands on this case, and it yields empty text.
        case FieldKind::List:
            break;
    }
    return {};
}

}  // namespace

std::string FieldValueText(const FieldInfo& field, const Component& component) {
    // A field without an address can only be read through readText; with neither, the result is
    // empty.
    if (!field.address) return field.readText ? field.readText(component) : std::string{};
    // Reading through the field's address does not change the component.
    void* address = field.address(const_cast<Component&>(component));
    if (field.kind != FieldKind::List) return ScalarText(field, field.kind, address);
    std::string text = "[";
    const std::size_t count = field.list->size(address);
    // The separator goes before every element but the first, so 1, 2 gives "[1, 2]" and an empty
    // list "[]".
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ", ";
        text += ScalarText(field, field.elementKind, field.list->element(address, i));
    }
    return text + "]";
}

}  // namespace engine
