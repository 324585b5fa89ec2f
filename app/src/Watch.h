// --watch: a reflected value, or an object's or component's activity, printed every frame.
#pragma once

#include <string>

namespace engine {
class Component;
class Engine;
class SceneObject;
class TypeInfo;
struct FieldInfo;
}  // namespace engine

namespace app {

/// One --watch EXPR. The target is the first active component of Type (`Type.field`), an object
/// by its path from a scene root (`PATH:`) or the object carrying the first active component of
/// Holder (`@Holder:`). What is read:
///  - `Type.field`: a reflected field or property of the component;
///  - `Type.enabled`: the component's enabled flag (unless Type has a field of that name);
///  - `active`, `activeInHierarchy` (after `PATH:` or `@Holder:` only): the object's own active
///    flag, and whether it and every ancestor are active. For these two a Holder on an inactive
///    object is found too, when no active one exists, since activity is what they ask about.
class Watch {
public:
    /// Checks the expression against the registered types; false with a reason for an unknown type
    /// or field, so a typo is an error at start and not a silent blank.
    bool Parse(const std::string& expression, std::string& error);

    const std::string& Expression() const { return _expression; }
    /// The value text for this frame; false when the target does not exist in this frame.
    bool Read(const engine::Engine& engine, std::string& value) const;

private:
    enum class Reads { Field, Enabled, Active, ActiveInHierarchy };

    const engine::SceneObject* FindObject(const engine::Engine& engine) const;
    const engine::Component* FindComponent(const engine::Engine& engine) const;

    std::string _expression;
    std::string _path;                          ///< object path, when the target is by path
    const engine::TypeInfo* _holder = nullptr;  ///< when the target is "@Type"
    const engine::TypeInfo* _type = nullptr;
    const engine::FieldInfo* _field = nullptr;
    Reads _reads = Reads::Field;
};

}  // namespace app
