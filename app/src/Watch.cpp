/*
 * Resolves a watch expression in two stages. Parse splits the text once and keeps pointers to the
 * type and field descriptions, while Read looks for the component anew each time, so objects may
 * come and go between frames.
 */
#include "app/src/Watch.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldText.h"
#include "engine/core/TypeInfo.h"

namespace app {

// Meant for a fresh Watch: the path and holder are set when present but not cleared otherwise.
bool Watch::Parse(const std::string& expression, std::string& error) {
    _expression = expression;
    std::string rest = expression;
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        const std::string target = rest.substr(0, colon);
        // "A/B:Body.mass" splits at the first colon into the target "A/B" and the rest
        // "Body.mass".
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
    }
    const std::size_t dot = rest.find('.');
    // Both sides of the first dot must have text. Later dots stay in the field name, so "T.a.b"
    // asks T for a field "a.b".
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        error = "--watch " + expression + ": expected Type.field";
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
    if (!_field) {
        error = "--watch " + expression + ": " + typeName + " has no field '" + fieldName + "'";
        return false;
    }
    return true;
}

const engine::Component* Watch::FindComponent(const engine::Engine& engine) const {
    const engine::SceneObject* object = nullptr;
    if (!_path.empty()) {
        object = engine.FindObject(_path);
    } else if (_holder) {
        if (const engine::Component* holder = engine.FindFirstComponent(*_holder))
            object = &holder->Owner();
    } else {
        // Without a target, the first component of the type is the answer and no object is
        // involved.
        return engine.FindFirstComponent(*_type);
    }
    if (!object) return nullptr;
    // The transform is fetched through the object's own accessor, not through the component lookup
    // used for other types.
    if (engine::TypeOf<engine::Transform>() == _type) return &object->GetTransform();
    return object->GetComponent(*_type);
}

bool Watch::Read(const engine::Engine& engine, std::string& value) const {
    const engine::Component* component = FindComponent(engine);
    // On false the caller's string is left as it was, so it must not be printed.
    if (!component) return false;
    value = engine::FieldValueText(*_field, *component);
    return true;
}

}  // namespace app
