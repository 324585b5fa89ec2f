/*
 * Turns a watch expression into a target and something to read from it, then reads that value as
 * text on request. Parse fills in the type, field and mode once, and it must have succeeded before
 * Read is called. Read looks the object or component up again on each call and keeps no pointer to
 * it, so a target may appear, vanish or be replaced between frames.
 */
#include "app/src/Watch.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldText.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TypeInfo.h"

namespace app {

bool Watch::Parse(const std::string& expression, std::string& error) {
    _expression = expression;
    std::string rest = expression;
    // The first ':' splits target from value: "@A:B.c" gives holder type A and the rest "B.c".
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        const std::string target = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
        if (target.empty()) {
            error = "--watch " + expression + ": the target before ':' is empty";
            return false;
        }
        if (target.front() == '@') {
            _holder = engine::TypeRegistry::Instance().Find(target.substr(1));
            if (!_holder) {
                error =
                    "--watch " + expression + ": unknown component type '" + target.substr(1) + "'";
                return false;
            }
        } else {
            _path = target;
        }
        // These words are tested only after a target. A bare "active" has no dot and fails the
        // Type.field test below.
        if (rest == "active" || rest == "activeInHierarchy") {
            _reads = rest == "active" ? Reads::Active : Reads::ActiveInHierarchy;
            return true;
        }
    }
    const std::size_t dot = rest.find('.');
    // Rejects a missing type or field name, as in ".x" or "A.". The split is at the first dot, so
    // "A.b.c" looks for a field called "b.c" in A.
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        error = "--watch " + expression +
                (colon == std::string::npos
                     ? ": expected Type.field"
                     : ": expected Type.field, active or activeInHierarchy after ':'");
        return false;
    }
    const std::string typeName = rest.substr(0, dot);
    const std::string fieldName = rest.substr(dot + 1);
    _type = engine::TypeRegistry::Instance().Find(typeName);
    if (!_type) {
        error = "--watch " + expression + ": unknown component type '" + typeName + "'";
        return false;
    }
    _field = _type->FindField(fieldName);
    // The field lookup goes first, so a type's own field named "enabled" wins over the component's
    // flag.
    if (!_field && fieldName == "enabled") {
        _reads = Reads::Enabled;
        return true;
    }
    if (!_field) {
        error = "--watch " + expression + ": " + typeName + " has no field '" + fieldName + "'";
        return false;
    }
    return true;
}

const engine::SceneObject* Watch::FindObject(const engine::Engine& engine) const {
    if (!_path.empty()) return engine.FindObject(_path);
    if (!_holder) return nullptr;
    const engine::Component* holder = engine.FindFirstComponent(*_holder);
    // Asking whether an object is active must not depend on its being active.
    if (!holder && (_reads == Reads::Active || _reads == Reads::ActiveInHierarchy))
        holder = engine.FindFirstComponent(*_holder, true);
    return holder ? &holder->Owner() : nullptr;
}

const engine::Component* Watch::FindComponent(const engine::Engine& engine) const {
    // Without a target the component is searched for in the whole engine; with one, only on that
    // object, and a missing object ends the search.
    if (_path.empty() && !_holder) return engine.FindFirstComponent(*_type);
    const engine::SceneObject* object = FindObject(engine);
    if (!object) return nullptr;
    if (engine::TypeOf<engine::Transform>() == _type) return &object->GetTransform();
    return object->GetComponent(*_type);
}

bool Watch::Read(const engine::Engine& engine, std::string& value) const {
    // Must come before the component lookup: for these two modes Parse returns early and leaves
    // _type and _field null.
    if (_reads == Reads::Active || _reads == Reads::ActiveInHierarchy) {
        const engine::SceneObject* object = FindObject(engine);
        if (!object) return false;
        value = engine::ToText(_reads == Reads::Active ? object->ActiveSelf()
                                                       : object->ActiveInHierarchy());
        return true;
    }
    const engine::Component* component = FindComponent(engine);
    if (!component) return false;
    // In Enabled mode _field is null, so it may be dereferenced only in the other branch.
    value = _reads == Reads::Enabled ? engine::ToText(component->Enabled())
                                     : engine::FieldValueText(*_field, *component);
    return true;
}

}  // namespace app
