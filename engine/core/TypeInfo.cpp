// Wobble engine — field and operation reflection of component types.
#include "engine/core/TypeInfo.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

// Keeps one description per component type and answers lookups of types, fields and operations.
// Add stores a nearly empty TypeInfo, which a TypeBuilder then fills; lookups afterwards go
// through Find and the TypeInfo searches, which climb the base chain.
std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "integer";
        case FieldKind::Float:
            return "number";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "2D vector";
        case FieldKind::Vec3:
            return "3D vector";
        case FieldKind::Vec4:
            return "4D vector";
        case FieldKind::Quat:
            return "rotation";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Enum:
            return "enumeration name";
        case FieldKind::Ref:
            return "reference";
        case FieldKind::List:
            return "list";
    }
    return "value";
}

// Recursion puts the root type's fields first: a base with 2 fields and a derived type with 3 give
// 5 pointers, the base's at 0 and 1. They point into each type's _fields, which may move when a
// field is added, so TypeBuilder clears _allFieldsMade then.
const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    if (!_allFieldsMade) {
        _allFields.clear();
        if (_base) _allFields = _base->AllFields();
        for (const FieldInfo& f : _fields) _allFields.push_back(&f);
        _holdsReferences =
            std::any_of(_allFields.begin(), _allFields.end(), [](const FieldInfo* f) {
                // Clones skip run-time state and computed properties, so references there need no
                // remapping.
                if (!f->serialized || !f->address) return false;
                return f->kind == FieldKind::Ref ||
                       (f->kind == FieldKind::List && f->elementKind == FieldKind::Ref);
            });
        _allFieldsMade = true;
    }
    return _allFields;
}

// Searches the most derived type first, so a field hides a base field of the same name, although
// AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* type = this; type; type = type->_base)
        for (const FieldInfo& f : type->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* type = this; type; type = type->_base)
        for (const OperationInfo& op : type->_operations)
            if (op.name == name) return &op;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    // The map is keyed by std::string, so the view is copied into one for the lookup.
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& t : _types) all.push_back(t.get());
    return all;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    WOBBLE_ASSERT(!_byName.contains(name), "two component types share one name");
    auto info = std::make_unique<TypeInfo>();
    info->_name = std::move(name);
    // Stays valid as _types grows, since only the owning pointers move.
    TypeInfo* raw = info.get();
    _types.push_back(std::move(info));
    // The key comes from the stored name because `name` has been moved from.
    _byName.emplace(raw->_name, raw);
    _byType.emplace(type, raw);
    return *raw;
}

}  // namespace engine
