// --watch: a reflected value printed at the end of every frame.
#pragma once

#include <string>

namespace engine {
class Component;
class Engine;
class TypeInfo;
struct FieldInfo;
}  // namespace engine

namespace app {

/// One --watch EXPR: `Type.field` (the first active component of Type), `PATH:Type.field` (an
/// object by its path from a scene root) or `@Holder:Type.field` (the object carrying the first
/// active component of Holder).
class Watch {
public:
    /// Checks the expression against the registered types; false with a reason for an unknown type
    /// or field, so a typo is an error at start and not a silent blank.
    bool Parse(const std::string& expression, std::string& error);

    const std::string& Expression() const { return _expression; }
    /// The value text for this frame; false when the target does not exist in this frame.
    bool Read(const engine::Engine& engine, std::string& value) const;

private:
    const engine::Component* FindComponent(const engine::Engine& engine) const;

    std::string _expression;
    std::string _path;                          ///< object path, when the target is by path
    const engine::TypeInfo* _holder = nullptr;  ///< when the target is "@Type"
    const engine::TypeInfo* _type = nullptr;
    const engine::FieldInfo* _field = nullptr;
};

}  // namespace app
