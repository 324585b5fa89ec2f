// Wobble engine — the validated description of a scene or template document.
//
// Loading is two steps: the parser turns a JSON document (and every document it places or
// references) into this description and checks all of it; only then does the builder create
// objects. So a broken file never leaves half a level behind. Internal to engine/data.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace engine::data_detail {

/// Where a reference resolves to, relative to a document's objects numbered depth first.
struct RefTargetSlot {
    static constexpr int OBJECT = -2;     ///< the scene object itself
    static constexpr int TRANSFORM = -1;  ///< the object's Transform
    int object = -1;         ///< depth-first index in the document (0 = root for file references)
    int component = OBJECT;  ///< OBJECT, TRANSFORM or the index among the object's components
};

struct RefValue {
    enum class Kind { Null, Local, File };
    Kind kind = Kind::Null;
    std::string target;   ///< local id, or the normalised content path of the referenced file
    int scope = 0;        ///< id scope the local id is looked up in
    RefTargetSlot slot;   ///< filled by resolution
    std::string pointer;  ///< where the reference was written, for messages
};

/// One value of a field; enumerations are stored as their int.
using ScalarValue = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                                 glm::quat, Color, RefValue>;

struct FieldSetting {
    const FieldInfo* field = nullptr;
    std::vector<ScalarValue> values;  ///< one value, or the elements of a list
    std::string file;                 ///< where the value was written, for messages
    std::string pointer;
};

/// A local id: its scope (each placed template copy gets its own) and its text.
struct LocalId {
    int scope = 0;
    std::string id;
    std::string file;  ///< where the id was written, for messages
    std::string pointer;
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    std::vector<LocalId> ids;
    bool enabled = true;
    std::vector<FieldSetting> fields;
};

struct ObjectDesc {
    std::vector<LocalId> ids;
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    /// Where a child was written in its document ("/objects/0/children/3"): the entry of a
    /// `children` array, which a short-form entry shares with the other objects it stands for.
    std::string pointer;
};

struct DocumentDesc {
    std::string file;  ///< normalised content path
    std::vector<ObjectDesc> roots;
    int scopeCount = 1;
    /// Content paths of documents this one references with {"file": ...}, each once.
    std::vector<std::string> fileReferences;
};

}  // namespace engine::data_detail
