// Wobble engine — turns content documents into validated descriptions.
#include "engine/data/DocumentParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/data/AlongPlacement.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/LayerTable.h"

namespace engine::data_detail {
namespace {

// Puts the text between double quotes exactly as it stands. Quotes inside it are not escaped, so
// the result suits error messages but not generated JSON.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string JoinNames(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += names[i];
    }
    return out;
}

bool IsComment(std::string_view key) {
    return IsCommentKey(key);
}

constexpr std::string_view FLOAT_RANGE = "a number within the range of a float (about ±3.4e38)";

// Climbs the Base() chain starting at the type itself, so a type counts as deriving from itself
// and a null `type` answers false. Types are compared by address, which relies on there being one
// TypeInfo for each type.
bool TypeDerivesFrom(const TypeInfo* type, const TypeInfo* base) {
    for (; type; type = type->Base())
        if (type == base) return true;
    return false;
}

// The name comes from the field's typeName callback and is compared with typeid names below, so it
// is a key for lookups rather than text for people. A field without the callback falls back to
// "object".
std::string_view TargetName(const FieldInfo& field) {
    return field.refTarget.typeName ? field.refTarget.typeName() : std::string_view("object");
}

// True for a field that takes a SceneObject and also for one that takes the wider Object. Code
// that must tell the two apart, as Resolve does for ids on components, has to compare TargetName
// itself.
bool WantsSceneObject(const FieldInfo& field) {
    const std::string_view name = TargetName(field);
    return name == typeid(SceneObject).name() || name == typeid(Object).name();
}

// Used for messages only. The text of typeid names differs between compilers and is often mangled,
// so the three engine base types get plain words; other names pass through as they are.
std::string_view ReadableTargetName(const FieldInfo& field) {
    const std::string_view name = TargetName(field);
    if (name == typeid(SceneObject).name()) return "scene object";
    if (name == typeid(Object).name()) return "object or component";
    if (name == typeid(Component).name()) return "component";
    return name;
}

/// The deepest an object tree may be once placed templates are expanded. One file cannot nest
/// deeper than the JSON depth limit allows, but templates placing templates could stack up
/// without bound, and building, copying and destroying trees all recurse.
constexpr std::size_t MAX_OBJECT_DEPTH = 100;

/// Levels of objects in the tree below `root` (1 for a lone object), counted without recursion.
std::size_t ObjectDepth(const ObjectDesc& root) {
    std::size_t deepest = 0;
    // Each entry pairs an object with its level, so no call stack grows with the tree. For a root
    // with a child that has a child of its own the levels are 1, 2 and 3 and the result is 3. The
    // order of visiting does not affect the maximum.
    std::vector<std::pair<const ObjectDesc*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [object, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // Past the limit the exact figure does not matter; stop before a huge tree is walked.
        if (deepest > MAX_OBJECT_DEPTH) break;
        for (const ObjectDesc& child : object->children) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

/// Walks every object of a description depth first, roots in order: the numbering the builder
/// uses too.
template <class Visit>
void VisitObjects(std::vector<ObjectDesc>& roots, Visit&& visit) {
    // A parent is visited before its children and a whole subtree before the next sibling. With
    // root A, children B and C, and D under B, the order is A 0, B 1, D 2, C 3. Reference slots
    // store these numbers, so changing the order here would send them to the wrong objects.
    for (ObjectDesc& root : roots) {
        visit(root);
        VisitObjects(root.children, visit);
    }
}

// Hands each reference in the object and its descendants to `visit`, together with the field
// setting it belongs to. References inside list fields are reached too, since a list keeps one
// value per element. The walk cannot be stopped early; a visitor that wants to stop has to ignore
// the remaining calls.
template <class Visit>
void VisitRefs(ObjectDesc& object, Visit&& visit) {
    for (ComponentDesc& component : object.components)
        for (FieldSetting& setting : component.fields)
            for (ScalarValue& value : setting.values)
                if (auto* ref = std::get_if<RefValue>(&value)) visit(*ref, setting);
    for (ObjectDesc& child : object.children) VisitRefs(child, visit);
}

// Moves the ids and the references of a copied tree by the same offset, so each local reference
// still meets the id it was written for. With an offset of 3, scopes 0 and 1 become 3 and 4. File
// references are shifted as well, which has no effect because Resolve looks them up by path.
void ShiftScopes(ObjectDesc& object, int offset) {
    for (LocalId& id : object.ids) id.scope += offset;
    for (ComponentDesc& component : object.components) {
        for (LocalId& id : component.ids) id.scope += offset;
        for (FieldSetting& setting : component.fields)
            for (ScalarValue& value : setting.values)
                if (auto* ref = std::get_if<RefValue>(&value)) ref->scope += offset;
    }
    for (ObjectDesc& child : object.children) ShiftScopes(child, offset);
}

// Replaces a setting for the same field and appends the others, so the later source wins and a
// field appears once. The whole value is swapped: overriding a list of five with a list of two
// leaves two elements, not a mix. The setting's file and pointer move along, so later errors name
// the place that won.
void MergeSettings(std::vector<FieldSetting>& into, std::vector<FieldSetting>&& from) {
    for (FieldSetting& setting : from) {
        auto same = std::find_if(into.begin(), into.end(), [&](const FieldSetting& existing) {
            return existing.field == setting.field;
        });
        if (same != into.end())
            *same = std::move(setting);
        else
            into.push_back(std::move(setting));
    }
}

/// Parses one document into a description.
class DocumentReader {
public:
    // `_file` is taken from the description here, so the caller has to fill in `document.file`
    // before it makes the reader. Ids, field settings and errors all carry that path.
    DocumentReader(DocumentParser& parser, DocumentDesc& document, LoadError& error)
        : _parser(parser), _doc(document), _file(document.file), _error(error) {}

    // Runs in three steps: read the object trees with their templates expanded, check the depth,
    // then resolve references. A failure returns at once with the error set and the description
    // half filled, and Load then drops it. An empty "objects" array is accepted here and gives no
    // roots.
    bool ReadDocument(const Json& json) {
        if (!json.is_object()) return Fail("", "expected an object with an \"objects\" array");
        for (const auto& [key, value] : json.items()) {
            if (key == "objects" || IsComment(key)) continue;
            return Fail(JsonPointerAppend("", key),
                        "unknown key " + Quote(key) + " in a document (expected \"objects\")");
        }
        auto objects = json.find("objects");
        if (objects == json.end()) return Fail("", "expected an object with an \"objects\" array");
        if (!objects->is_array())
            return Fail("/objects", "expected an array of objects, found " +
                                        std::string(DescribeJsonType(*objects)));
        // Sized once before reading, so each root is filled in place through a reference that no
        // later growth can invalidate.
        _doc.roots.resize(objects->size());
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (!ReadObject((*objects)[i], JsonPointerAppend("/objects", i), _doc.roots[i]))
                return false;
        // The depth can only be judged after reading, when placed templates have become part of
        // the tree. A template 60 levels deep placed below 40 nested objects makes 100 levels and
        // passes; below 41 it makes 101 and fails.
        for (std::size_t i = 0; i < _doc.roots.size(); ++i) {
            if (ObjectDepth(_doc.roots[i]) > MAX_OBJECT_DEPTH)
                return Fail(JsonPointerAppend("/objects", i),
                            "objects nested more than " + std::to_string(MAX_OBJECT_DEPTH) +
                                " levels deep, counting the templates placed in them: expected "
                                "at most " +
                                std::to_string(MAX_OBJECT_DEPTH) + " levels of objects");
        }
        // Comes last because a reference may name an object that appears later in the file, and
        // because the object numbers are settled only once the whole tree exists.
        return Resolve();
    }

private:
    // Always returns false, so callers can report and leave in one statement. It overwrites the
    // error, so it must not be called after a nested Load has already described its own failure.
    bool Fail(std::string pointer, std::string message) {
        _error = {_file, std::move(pointer), std::move(message)};
        return false;
    }

    // Rejects misspelt keys instead of ignoring them, with the accepted ones listed in the
    // message. Comment keys are let through. The caller must have checked that `json` is an
    // object, or items() would not yield its keys.
    bool CheckKeys(const Json& json, const std::string& pointer, std::string_view what,
                   const std::vector<std::string_view>& allowed) {
        for (const auto& [key, value] : json.items()) {
            if (IsComment(key)) continue;
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            return Fail(JsonPointerAppend(pointer, key),
                        "unknown key " + Quote(key) + " in " + std::string(what) +
                            " (expected one of " + JoinNames(allowed) + ")");
        }
        return true;
    }

    bool ExpectObject(const Json& json, const std::string& pointer, std::string_view what) {
        if (json.is_object()) return true;
        return Fail(pointer, "expected " + std::string(what) + " (a JSON object), found " +
                                 std::string(DescribeJsonType(json)));
    }

    bool ReadString(const Json& json, const std::string& pointer, std::string_view what,
                    std::string& out) {
        if (!json.is_string())
            return Fail(pointer, "expected a string for " + std::string(what) + ", found " +
                                     std::string(DescribeJsonType(json)));
        out = json.get<std::string>();
        return true;
    }

    bool ReadBool(const Json& json, const std::string& pointer, std::string_view what, bool& out) {
        if (!json.is_boolean())
            return Fail(pointer, "expected true or false for " + std::string(what) + ", found " +
                                     std::string(DescribeJsonType(json)));
        out = json.get<bool>();
        return true;
    }

    // Appends rather than replaces, because an object from a template already carries the ids of
    // the template's root. Uniqueness is not checked here; Resolve does that once the whole
    // document is known.
    bool ReadId(const Json& json, const std::string& pointer, std::vector<LocalId>& ids) {
        std::string id;
        if (!ReadString(json, pointer, "an id", id)) return false;
        if (id.empty()) return Fail(pointer, "expected a non-empty id");
        // Scope 0 is the document's own. File and pointer are kept so that a duplicate can be
        // reported at the id itself, even after the object has been copied into another document.
        ids.push_back({0, std::move(id), _file, pointer});
        return true;
    }

    // Takes a name, looked up in the parser's layer table, or a whole number from 0 to 31. A
    // number written with a fraction, such as 3.0, is refused because the JSON library does not
    // count it as an integer.
    bool ReadLayer(const Json& json, const std::string& pointer, int& out) {
        if (json.is_string()) {
            const std::string name = json.get<std::string>();
            const int layer = _parser.Layers().NameToLayer(name);
            if (layer < 0)
                return Fail(pointer, "unknown layer " + Quote(name) +
                                         " (expected a layer name from layers.json or a number "
                                         "from 0 to 31)");
            out = layer;
            return true;
        }
        // is_number_integer is true for signed and unsigned values alike, so negatives are sorted
        // out before the unsigned comparison below, where -1 would turn into a huge number.
        if (json.is_number_integer() && !json.is_number_unsigned() && json.get<std::int64_t>() < 0)
            return Fail(pointer, "expected a layer name or a number from 0 to 31");
        // Compared as 64-bit unsigned before it is narrowed, so a number too large for an int is
        // refused instead of being cut down to a valid-looking layer.
        if (json.is_number_integer() && json.get<std::uint64_t>() < 32) {
            out = json.get<int>();
            return true;
        }
        return Fail(pointer, "expected a layer name or a number from 0 to 31, found " +
                                 std::string(DescribeJsonType(json)));
    }

    // Reads an array of `minCount` to `maxCount` numbers into `out`, which must have room for
    // `maxCount` floats. `count` tells the caller which form was written, for example 3 for Euler
    // angles or 4 for a quaternion. On failure `out` may be partly written and `count` is left
    // unchanged.
    bool ReadNumbers(const Json& json, const std::string& pointer, std::size_t minCount,
                     std::size_t maxCount, std::string_view what, float* out, std::size_t& count) {
        const std::string expected = minCount == maxCount
                                         ? "expected " + std::string(what) + " as an array of " +
                                               std::to_string(minCount) + " numbers"
                                         : "expected " + std::string(what) + " as an array of " +
                                               std::to_string(minCount) + " to " +
                                               std::to_string(maxCount) + " numbers";
        // The length is checked before anything is stored; this is what keeps the loop below
        // within the caller's fixed-size buffer.
        if (!json.is_array() || json.size() < minCount || json.size() > maxCount)
            return Fail(pointer, expected + ", found " +
                                     (json.is_array() ? "an array of " + std::to_string(json.size())
                                                      : std::string(DescribeJsonType(json))));
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_number())
                return Fail(JsonPointerAppend(pointer, i),
                            expected + ", found " + std::string(DescribeJsonType(json[i])));
            if (!ToFloat(json[i], out[i]))
                return Fail(JsonPointerAppend(pointer, i), "expected " + std::string(FLOAT_RANGE));
        }
        count = json.size();
        return true;
    }

    // The vector is assigned only after all three numbers have been read, so a bad component
    // leaves `out` as it was.
    bool ReadVec3(const Json& json, const std::string& pointer, std::string_view what,
                  glm::vec3& out) {
        float v[3];
        std::size_t n = 0;
        if (!ReadNumbers(json, pointer, 3, 3, what, v, n)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }

    /// Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
    bool ReadRotation(const Json& json, const std::string& pointer, glm::quat& out) {
        float v[4];
        std::size_t n = 0;
        if (!ReadNumbers(json, pointer, 3, 4,
                         "a rotation (Euler degrees [x, y, z] or quaternion "
                         "[x, y, z, w])",
                         v, n))
            return false;
        // The element count alone decides the meaning: three numbers are Euler degrees, four are a
        // quaternion.
        if (n == 3) {
            out = QuatFromEuler({v[0], v[1], v[2]});
            return true;
        }
        // Normalised in double: the squares of components near the float limit would overflow.
        const glm::dquat q(v[3], v[0], v[1], v[2]);
        // The file order is x, y, z, w while the glm constructor takes w first, hence v[3] in
        // front. For [0, 0, 0, 2] the length is 2 and the stored result is the identity rotation.
        // A component of 1e30 squares to 1e60, which a double holds and a float does not.
        const double length = glm::length(q);
        // Written as a negated comparison so that a length that is not a number is refused too.
        // Very short quaternions are refused because they give no dependable direction to
        // normalise.
        if (!(length > 1e-6)) return Fail(pointer, "expected a non-zero quaternion [x, y, z, w]");
        out = glm::quat(q / length);
        return true;
    }

    // Writes only the parts that are present. On a fresh object the missing parts keep their
    // defaults; on a placed template or an override target they keep the template's values.
    bool ReadTransform(const Json& json, const std::string& pointer, ObjectDesc& object) {
        if (!ExpectObject(json, pointer, "a transform")) return false;
        if (!CheckKeys(json, pointer, "a transform", {"position", "rotation", "scale"}))
            return false;
        if (auto it = json.find("position"); it != json.end())
            if (!ReadVec3(*it, JsonPointerAppend(pointer, "position"), "a position",
                          object.position))
                return false;
        if (auto it = json.find("rotation"); it != json.end())
            if (!ReadRotation(*it, JsonPointerAppend(pointer, "rotation"), object.rotation))
                return false;
        // A single number scales all three axes, so 2 is the same as [2, 2, 2]. Zero and negative
        // factors are accepted.
        if (auto it = json.find("scale"); it != json.end()) {
            const std::string p = JsonPointerAppend(pointer, "scale");
            if (it->is_number()) {
                float uniform = 0.0f;
                if (!ToFloat(*it, uniform)) return Fail(p, "expected " + std::string(FLOAT_RANGE));
                object.scale = glm::vec3(uniform);
            } else if (!ReadVec3(*it, p, "a scale (or one number for all axes)", object.scale)) {
                return false;
            }
        }
        return true;
    }

    /// name, tag, layer and active, shared by objects, placements and overrides.
    bool ReadCommonKeys(const Json& json, const std::string& pointer, ObjectDesc& object) {
        // Each key is optional and an absent one leaves the object's value alone. That lets the
        // same code fill a new object and change a copied one, where anything not mentioned has to
        // survive.
        if (auto it = json.find("name"); it != json.end())
            if (!ReadString(*it, JsonPointerAppend(pointer, "name"), "the name", object.name))
                return false;
        if (auto it = json.find("tag"); it != json.end())
            if (!ReadString(*it, JsonPointerAppend(pointer, "tag"), "the tag", object.tag))
                return false;
        if (auto it = json.find("layer"); it != json.end())
            if (!ReadLayer(*it, JsonPointerAppend(pointer, "layer"), object.layer)) return false;
        if (auto it = json.find("active"); it != json.end())
            if (!ReadBool(*it, JsonPointerAppend(pointer, "active"), "the active flag",
                          object.active))
                return false;
        if (auto it = json.find("transform"); it != json.end())
            if (!ReadTransform(*it, JsonPointerAppend(pointer, "transform"), object)) return false;
        return true;
    }

    // Appends to the children already there, so the children a placement adds follow those of its
    // template. That order matters, since objects are numbered by position and FindDescendant
    // takes the first child with a matching name.
    bool ReadChildren(const Json& json, const std::string& pointer, ObjectDesc& object) {
        auto it = json.find("children");
        if (it == json.end()) return true;
        const std::string p = JsonPointerAppend(pointer, "children");
        if (!it->is_array())
            return Fail(p, "expected an array of child objects, found " +
                               std::string(DescribeJsonType(*it)));
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            const std::string entryPointer = JsonPointerAppend(p, i);
            // The short form is recognised only in a "children" array. Among the document's roots
            // the entry goes straight to ReadObject, where "along" is reported as an unknown key.
            if (entry.is_object() && entry.contains("along")) {
                if (!ReadAlongEntry(entry, entryPointer, object.children)) return false;
                continue;
            }
            ObjectDesc child;
            if (!ReadObject(entry, entryPointer, child)) return false;
            // Set after ReadObject because a placement assigns the template's root over the whole
            // description, which would wipe out a pointer stored earlier.
            child.pointer = entryPointer;
            object.children.push_back(std::move(child));
        }
        return true;
    }

    /// A child entry in the short form: the object or placement it describes, made once for each
    /// copy its "along" asks for, each with a SplinePlacement after its own components — the
    /// same description as the entries written out one by one.
    bool ReadAlongEntry(const Json& json, const std::string& pointer,
                        std::vector<ObjectDesc>& children) {
        const std::string alongPointer = JsonPointerAppend(pointer, "along");
        AlongForm form;
        // ReadAlong reports into the same error, so a failure is passed on as it is. Indexing the
        // const value with "along" requires the key to exist, which ReadChildren has checked.
        if (!ReadAlong(json["along"], _file, alongPointer, form, _error)) return false;
        // The component is looked up by name at run time, and the kinds of its fields are checked
        // before values are stored by hand below. These settings bypass ReadValue, so nothing
        // later would notice a value of the wrong kind.
        const TypeInfo* type = TypeRegistry::Instance().Find("SplinePlacement");
        const FieldInfo* spline = type ? type->FindField("_spline") : nullptr;
        const FieldInfo* distance = type ? type->FindField("_distance") : nullptr;
        const FieldInfo* offset = type ? type->FindField("_offset") : nullptr;
        if (!spline || !distance || !offset || spline->kind != FieldKind::Ref ||
            distance->kind != FieldKind::Float || offset->kind != FieldKind::Vec2)
            return Fail(alongPointer,
                        "a placement along the spline needs the SplinePlacement component type "
                        "(with _spline, _distance and _offset), which is not registered");
        const std::size_t count = form.copies.size();
        // An id on several copies would be registered several times in scope 0, and Resolve would
        // call it a duplicate. Refusing it here gives a message that explains why. With a single
        // copy the id is allowed.
        if (json.contains("id") && count > 1)
            return Fail(JsonPointerAppend(pointer, "id"),
                        "expected no id on an entry that stands for " + std::to_string(count) +
                            " objects (an id names one)");
        // Works on a copy without "along", because neither an object nor a placement accepts that
        // key.
        Json entry = json;
        entry.erase("along");
        for (std::size_t i = 0; i < count; ++i) {
            const AlongCopy& copy = form.copies[i];
            // Read afresh for every copy: a placed template's ids get scopes of their own, so
            // the copies never see each other's ids.
            ObjectDesc object;
            if (!ReadObject(entry, pointer, object)) return false;
            // With numberFrom 5 and three copies, "Post" becomes Post5, Post6 and Post7. A
            // negative numberFrom means no start was given: three copies become Post1, Post2 and
            // Post3, and a lone copy keeps its name unchanged.
            if (form.numberFrom >= 0)
                object.name += std::to_string(form.numberFrom + static_cast<long long>(i));
            else if (count > 1)
                object.name += std::to_string(i + 1);
            object.pointer = pointer;
            // The reference is still unresolved here. Resolve finds the target by id like any
            // written reference, and the pointer makes an unknown spline show up at the place
            // where the entry names it.
            RefValue ref;
            ref.kind = RefValue::Kind::Local;
            ref.target = form.spline;
            ref.pointer = form.splinePointer;
            ComponentDesc placement;
            placement.type = type;
            // Each setting carries the pointer of its source inside the "along" form, so errors
            // point into the short form and not at fields the author never wrote.
            placement.fields.push_back({spline, {std::move(ref)}, _file, form.splinePointer});
            placement.fields.push_back({distance, {copy.distance}, _file, copy.distancePointer});
            placement.fields.push_back({offset, {copy.offset}, _file, copy.offsetPointer});
            // Goes in after the entry's own components, and after those of a template if one is
            // placed.
            object.components.push_back(std::move(placement));
            children.push_back(std::move(object));
        }
        return true;
    }

    // Appends in file order. The order counts: a reference to an object takes the first component
    // that fits, and an override changes the first one of the named type, so components from a
    // template come before those a placement adds.
    bool ReadComponents(const Json& json, const std::string& pointer, ObjectDesc& object) {
        auto it = json.find("components");
        if (it == json.end()) return true;
        const std::string p = JsonPointerAppend(pointer, "components");
        if (!it->is_array())
            return Fail(
                p, "expected an array of components, found " + std::string(DescribeJsonType(*it)));
        for (std::size_t i = 0; i < it->size(); ++i) {
            ComponentDesc component;
            if (!ReadComponent((*it)[i], JsonPointerAppend(p, i), component)) return false;
            object.components.push_back(std::move(component));
        }
        return true;
    }

    bool ReadObject(const Json& json, const std::string& pointer, ObjectDesc& object) {
        if (!ExpectObject(json, pointer, "an object")) return false;
        // The "template" key decides between the two forms before the keys are checked, since a
        // placement also allows "overrides".
        if (json.contains("template")) return ReadPlacement(json, pointer, object);
        if (!CheckKeys(
                json, pointer, "an object",
                {"id", "name", "tag", "layer", "active", "transform", "components", "children"}))
            return false;
        if (auto it = json.find("id"); it != json.end())
            if (!ReadId(*it, JsonPointerAppend(pointer, "id"), object.ids)) return false;
        // The && chain stops at the first failure, so the error describes the first problem met
        // and is not overwritten by a later one.
        return ReadCommonKeys(json, pointer, object) && ReadComponents(json, pointer, object) &&
               ReadChildren(json, pointer, object);
    }

    // Returns null with the error set when the name cannot be used. Objects and overrides share
    // it, so an override cannot name a Transform or an abstract base type either.
    const TypeInfo* ReadType(const Json& json, const std::string& pointer) {
        std::string name;
        if (!ReadString(json, pointer, "the component type", name)) return nullptr;
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (!type) {
            Fail(pointer, "unknown component type " + Quote(name) +
                              " (expected the name of a registered component type)");
            return nullptr;
        }
        if (type == TypeOf<Transform>()) {
            Fail(pointer,
                 "a Transform is not listed as a component: expected the object's "
                 "\"transform\" key");
            return nullptr;
        }
        if (type->IsAbstract()) {
            Fail(pointer, "component type " + Quote(name) +
                              " is abstract (expected a concrete component type)");
            return nullptr;
        }
        return type;
    }

    bool ReadComponent(const Json& json, const std::string& pointer, ComponentDesc& component) {
        if (!ExpectObject(json, pointer, "a component")) return false;
        if (!CheckKeys(json, pointer, "a component", {"type", "id", "enabled", "fields"}))
            return false;
        auto type = json.find("type");
        if (type == json.end())
            return Fail(pointer, "expected a \"type\" naming the component type");
        // The type has to be known before "fields" is read, whatever their order in the file,
        // because it decides which field names exist and what kind of value each one takes.
        component.type = ReadType(*type, JsonPointerAppend(pointer, "type"));
        if (!component.type) return false;
        if (auto it = json.find("id"); it != json.end())
            if (!ReadId(*it, JsonPointerAppend(pointer, "id"), component.ids)) return false;
        if (auto it = json.find("enabled"); it != json.end())
            if (!ReadBool(*it, JsonPointerAppend(pointer, "enabled"), "the enabled flag",
                          component.enabled))
                return false;
        if (auto it = json.find("fields"); it != json.end())
            if (!ReadFields(*it, JsonPointerAppend(pointer, "fields"), *component.type,
                            component.fields))
                return false;
        return true;
    }

    // Reads field values for one component type and merges them into `out`. It serves new
    // components, where `out` starts empty, and overrides, where it already holds the template's
    // settings.
    bool ReadFields(const Json& json, const std::string& pointer, const TypeInfo& type,
                    std::vector<FieldSetting>& out) {
        if (!ExpectObject(json, pointer, "the fields of " + type.Name())) return false;
        // Collected separately and merged at the end, so a bad value leaves `out` untouched.
        std::vector<FieldSetting> settings;
        for (const auto& [name, value] : json.items()) {
            if (IsComment(name)) continue;
            const std::string p = JsonPointerAppend(pointer, name);
            const FieldInfo* field = type.FindField(name);
            if (!field) {
                // The suggestions list only the fields that data may set, by the same test as the
                // check below, so the message never proposes a field that would then be refused.
                std::vector<std::string_view> known;
                for (const FieldInfo* f : type.AllFields())
                    if (f->serialized && f->address) known.push_back(f->name);
                return Fail(p, "unknown field " + Quote(name) + " of " + type.Name() +
                                   (known.empty() ? std::string(" (it has no data fields)")
                                                  : " (expected one of " + JoinNames(known) + ")"));
            }
            // A field can be known to the type and still be closed to data. That case gets its own
            // message, since calling the field unknown would mislead the author.
            if (!field->serialized || !field->address)
                return Fail(p, "field " + Quote(name) + " of " + type.Name() +
                                   " is run-time state and cannot be set from data");
            FieldSetting setting{field, {}, _file, p};
            if (field->kind == FieldKind::List) {
                if (!value.is_array())
                    return Fail(p, "expected a list (an array of " +
                                       std::string(FieldKindName(field->elementKind)) +
                                       " values) for field " + Quote(name) + " of " + type.Name() +
                                       ", found " + std::string(DescribeJsonType(value)));
                // One value per element, each read in place with a pointer to its index. An empty
                // array is valid and yields a setting with no values, which in an override empties
                // the template's list.
                setting.values.resize(value.size());
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (!ReadValue(*field, field->elementKind, value[i], JsonPointerAppend(p, i),
                                   type, setting.values[i]))
                        return false;
            } else {
                // A field that is not a list always holds exactly one value, so everything that
                // walks settings can treat both shapes alike.
                setting.values.resize(1);
                if (!ReadValue(*field, field->kind, value, p, type, setting.values[0]))
                    return false;
            }
            settings.push_back(std::move(setting));
        }
        MergeSettings(out, std::move(settings));
        return true;
    }

    bool WrongValue(const FieldInfo& field, const TypeInfo& type, const std::string& pointer,
                    std::string_view expected, const Json& found) {
        return Fail(pointer, "expected " + std::string(expected) + " for field " +
                                 Quote(field.name) + " of " + type.Name() + ", found " +
                                 std::string(DescribeJsonType(found)));
    }

    // Accepts "#RRGGBB" and "#RRGGBBAA" with digits in either case. On a bad length or digit it
    // returns false without setting an error, and the caller writes the message.
    bool ReadHexColor(const std::string& text, Color& out) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // `i` stands just before a digit pair and moves on by two: 0, 2 and 4 for seven
        // characters, plus 6 for nine. "#FF8000" gives the bytes 255, 128 and 0, stored as 1.0,
        // about 0.502 and 0.0. Alpha stays at 1.0 when no fourth pair is present.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            int byte = 0;
            for (std::size_t k = i + 1; k < i + 3; ++k) {
                const char c = text[k];
                int digit = 0;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    return false;
                byte = byte * 16 + digit;
            }
            channels[i / 2] = static_cast<float>(byte) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }

    // Turns one JSON value into the variant alternative that belongs to `kind`. The kind is a
    // parameter of its own because for a list field it is the element kind, while `field` still
    // supplies the name, limits, enum entries and reference target.
    bool ReadValue(const FieldInfo& field, FieldKind kind, const Json& json,
                   const std::string& pointer, const TypeInfo& type, ScalarValue& out) {
        const std::string fieldText = " for field " + Quote(field.name) + " of " + type.Name();
        switch (kind) {
            case FieldKind::Bool:
                if (!json.is_boolean())
                    return WrongValue(field, type, pointer, "true or false", json);
                out = json.get<bool>();
                return true;
            case FieldKind::Int: {
                // Unsigned values are compared as unsigned first; read as signed,
                // 18446744073709551615 would become -1 and pass. So 2147483647 fits and 2147483648
                // does not. Numbers with a fraction part are not integers and fail as well.
                const bool fits =
                    json.is_number_unsigned()
                        ? json.get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                        : json.is_number_integer() &&
                              json.get<std::int64_t>() >=
                                  std::numeric_limits<std::int32_t>::min() &&
                              json.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
                if (!fits) return WrongValue(field, type, pointer, "a 32-bit integer", json);
                const std::int64_t number = json.get<std::int64_t>();
                // The field's own limits come second, after the value is known to fit 32 bits.
                // Both ends are included, so a field with limits 0 and 10 accepts 0 and 10 and
                // refuses 11.
                if (number < field.minValue || number > field.maxValue)
                    return Fail(pointer, "expected a whole number from " +
                                             std::to_string(field.minValue) + " to " +
                                             std::to_string(field.maxValue) + fieldText +
                                             ", found " + std::to_string(number));
                out = static_cast<int>(number);
                return true;
            }
            case FieldKind::Float: {
                if (!json.is_number()) return WrongValue(field, type, pointer, "a number", json);
                float number = 0.0f;
                if (!ToFloat(json, number))
                    return Fail(pointer, "expected " + std::string(FLOAT_RANGE) + fieldText);
                out = number;
                return true;
            }
            case FieldKind::String:
                if (!json.is_string()) return WrongValue(field, type, pointer, "a string", json);
                out = json.get<std::string>();
                return true;
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4: {
                // Vectors need exactly as many numbers as they have components; there is no short
                // form that fills in the rest.
                const std::size_t count = kind == FieldKind::Vec2   ? 2
                                          : kind == FieldKind::Vec3 ? 3
                                                                    : 4;
                float v[4] = {};
                std::size_t n = 0;
                if (!ReadNumbers(json, pointer, count, count, "a vector" + fieldText, v, n))
                    return false;
                if (kind == FieldKind::Vec2)
                    out = glm::vec2(v[0], v[1]);
                else if (kind == FieldKind::Vec3)
                    out = glm::vec3(v[0], v[1], v[2]);
                else
                    out = glm::vec4(v[0], v[1], v[2], v[3]);
                return true;
            }
            case FieldKind::Quat: {
                glm::quat q;
                if (!ReadRotation(json, pointer, q)) return false;
                out = q;
                return true;
            }
            case FieldKind::Color: {
                Color color;
                if (json.is_string()) {
                    if (!ReadHexColor(json.get<std::string>(), color))
                        return Fail(pointer, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"" +
                                                 fieldText + ", found " +
                                                 Quote(json.get<std::string>()));
                } else {
                    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                    std::size_t n = 0;
                    if (!ReadNumbers(json, pointer, 3, 4,
                                     "a colour [r, g, b, a] (0 to 1) or \"#RRGGBBAA\"" + fieldText,
                                     v, n))
                        return false;
                    // Only the channels actually given are checked, each error pointing at its
                    // index. The negated range test also refuses a value that is not a number. A
                    // hex colour needs no such check, since a byte divided by 255 cannot leave 0
                    // to 1.
                    for (std::size_t i = 0; i < n; ++i)
                        if (!(v[i] >= 0.0f && v[i] <= 1.0f))
                            return Fail(JsonPointerAppend(pointer, i),
                                        "expected a colour channel from 0 to 1" + fieldText +
                                            ", found " + ToText(v[i]));
                    color = {v[0], v[1], v[2], n == 4 ? v[3] : 1.0f};
                }
                out = color;
                return true;
            }
            case FieldKind::Enum: {
                // An enum field without listed names has nothing to match against, so it takes a
                // plain integer.
                if (field.enumEntries.empty()) {
                    if (!json.is_number_integer())
                        return WrongValue(field, type, pointer, "an integer", json);
                    out = json.get<int>();
                    return true;
                }
                std::vector<std::string_view> names;
                for (const EnumEntry& e : field.enumEntries) names.push_back(e.name);
                // An enum with names is set by name only, spelt exactly as listed; a number is
                // refused even if it equals one of the values. What gets stored is the entry's
                // value, not its name.
                if (json.is_string()) {
                    const std::string name = json.get<std::string>();
                    for (const EnumEntry& e : field.enumEntries) {
                        if (e.name == name) {
                            out = e.value;
                            return true;
                        }
                    }
                    return Fail(pointer, "unknown name " + Quote(name) + fieldText +
                                             " (expected one of " + JoinNames(names) + ")");
                }
                return WrongValue(field, type, pointer, "one of " + JoinNames(names), json);
            }
            case FieldKind::Ref:
                return ReadRef(field, json, pointer, type, out);
            case FieldKind::List:
                break;
        }
        return Fail(pointer, "a list inside a list" + fieldText + " cannot be loaded");
    }

    // Reads null, a local id or a content file. A file is loaded at once, so missing and faulty
    // files are reported here, whereas a local id is just noted and checked by Resolve.
    bool ReadRef(const FieldInfo& field, const Json& json, const std::string& pointer,
                 const TypeInfo& type, ScalarValue& out) {
        const std::string expected = "null, {\"ref\": \"id\"} or {\"file\": \"path\"}";
        if (json.is_null()) {
            out = RefValue{};
            return true;
        }
        // Exactly one key is allowed, so an object with both "ref" and "file" is refused, and so
        // is one with a comment key beside them.
        if (!json.is_object() || json.size() != 1 ||
            !(json.contains("ref") || json.contains("file")))
            return WrongValue(field, type, pointer, expected, json);
        RefValue ref;
        ref.pointer = pointer;
        if (auto it = json.find("ref"); it != json.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                return Fail(JsonPointerAppend(pointer, "ref"),
                            "expected the id of an object or component in this document");
            ref.kind = RefValue::Kind::Local;
            ref.target = it->get<std::string>();
        } else {
            const Json& file = json["file"];
            const std::string p = JsonPointerAppend(pointer, "file");
            if (!file.is_string())
                return Fail(p, "expected a content path such as \"templates/levels/level1.json\"");
            // The normal form is what gets stored, so different spellings of one path share a
            // cache entry and count as one file reference.
            if (!DocumentParser::NormalisePath(file.get<std::string>(), ref.target))
                return Fail(p, "expected a path inside the content folder, found " +
                                   Quote(file.get<std::string>()));
            // Loading goes through the same stack as template placement, so a document that refers
            // to its own file, directly or through others, is reported as a cycle. It also ensures
            // a single root, which Resolve relies on when it takes roots[0].
            if (!LoadSingleRoot(ref.target, p)) return false;
            ref.kind = RefValue::Kind::File;
            // Each path is listed once, in order of first use. Files that the referenced file
            // refers to in turn are not added here; they are listed in that file's own
            // description.
            if (std::find(_doc.fileReferences.begin(), _doc.fileReferences.end(), ref.target) ==
                _doc.fileReferences.end())
                _doc.fileReferences.push_back(ref.target);
        }
        out = std::move(ref);
        return true;
    }

    // Returns null with the error set, either by the parser or here. A file that parses well can
    // still fail: placements and file references stand for one object, so documents with no root
    // or several roots do not qualify.
    std::shared_ptr<const DocumentDesc> LoadSingleRoot(const std::string& path,
                                                       const std::string& pointer) {
        auto document = _parser.Load(path, _file, pointer, _error);
        if (!document) return nullptr;
        if (document->roots.size() != 1) {
            Fail(pointer, "expected a template with exactly one root object, " + Quote(path) +
                              " has " + std::to_string(document->roots.size()));
            return nullptr;
        }
        return document;
    }

    // Builds the object in layers: a copy of the template's root, then the common keys, the
    // overrides, and finally extra components and children. Overrides therefore see only what the
    // template brought, not what this placement adds.
    bool ReadPlacement(const Json& json, const std::string& pointer, ObjectDesc& object) {
        if (!CheckKeys(json, pointer, "a template placement",
                       {"template", "id", "name", "tag", "layer", "active", "transform",
                        "overrides", "components", "children"}))
            return false;
        const std::string templatePointer = JsonPointerAppend(pointer, "template");
        std::string raw;
        if (!ReadString(json["template"], templatePointer, "the template path", raw)) return false;
        std::string path;
        if (!DocumentParser::NormalisePath(raw, path))
            return Fail(templatePointer,
                        "expected a path inside the content folder, found " + Quote(raw));
        auto placed = LoadSingleRoot(path, templatePointer);
        if (!placed) return false;

        // The copy keeps the template's own ids in fresh scopes, so two placements of one
        // template never see each other's ids, and this document's ids stay its own.
        object = placed->roots[0];
        // The offset is the number of scopes in use so far, and it must be read before the count
        // grows. If the document has 3 and the template 2, the template's scopes 0 and 1 become 3
        // and 4, and the next free one is 5.
        ShiftScopes(object, _doc.scopeCount);
        _doc.scopeCount += placed->scopeCount;
        // The copied tree brings its file references with it, so this document has to list those
        // files as its own.
        for (const std::string& file : placed->fileReferences)
            if (std::find(_doc.fileReferences.begin(), _doc.fileReferences.end(), file) ==
                _doc.fileReferences.end())
                _doc.fileReferences.push_back(file);

        // Added next to the ids the template gave its root. The new id is in this document's
        // scope, so references here find the object by it, while references inside the template
        // keep using the template's ids.
        if (auto it = json.find("id"); it != json.end())
            if (!ReadId(*it, JsonPointerAppend(pointer, "id"), object.ids)) return false;
        // A placement's transform replaces only the parts it names.
        if (!ReadCommonKeys(json, pointer, object)) return false;
        // Applied in file order on the changing copy. If one override renames a child, the
        // overrides after it have to use the new name in their paths.
        if (auto it = json.find("overrides"); it != json.end()) {
            const std::string p = JsonPointerAppend(pointer, "overrides");
            if (!it->is_array())
                return Fail(p, "expected an array of overrides, found " +
                                   std::string(DescribeJsonType(*it)));
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!ReadOverride((*it)[i], JsonPointerAppend(p, i), path, object)) return false;
        }
        return ReadComponents(json, pointer, object) && ReadChildren(json, pointer, object);
    }

    // Follows names separated by slashes from the root, whose own name is not part of the path.
    // "Arm/Hand" looks for the child Arm, then for Hand below it, and an empty path gives the
    // root. Among siblings with the same name the first is taken. Returns null when a step has no
    // match.
    static ObjectDesc* FindDescendant(ObjectDesc& root, std::string_view path) {
        ObjectDesc* current = &root;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            // With no slash left, `slash` is npos and substr returns the whole rest, which makes
            // this the last step.
            const std::string_view name = path.substr(0, slash);
            auto child = std::find_if(current->children.begin(), current->children.end(),
                                      [&](const ObjectDesc& c) { return c.name == name; });
            if (child == current->children.end()) return nullptr;
            current = &*child;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return current;
    }

    // Changes one object inside a placed template and, when "type" is given, one of its
    // components. An absent path means the template's root. A failure may leave the copy partly
    // changed, which does not matter because the whole document is then discarded.
    bool ReadOverride(const Json& json, const std::string& pointer, const std::string& templatePath,
                      ObjectDesc& root) {
        if (!ExpectObject(json, pointer, "an override")) return false;
        if (!CheckKeys(json, pointer, "an override",
                       {"path", "name", "tag", "layer", "active", "transform", "type", "enabled",
                        "fields"}))
            return false;
        std::string path;
        if (auto it = json.find("path"); it != json.end())
            if (!ReadString(*it, JsonPointerAppend(pointer, "path"), "the override path", path))
                return false;
        ObjectDesc* target = FindDescendant(root, path);
        if (!target)
            return Fail(JsonPointerAppend(pointer, "path"),
                        "expected the path of an object inside " + Quote(templatePath) +
                            " (names from its root, \"\" for the root), found " + Quote(path));
        if (!ReadCommonKeys(json, pointer, *target)) return false;

        const bool hasFields = json.contains("fields") || json.contains("enabled");
        auto typeKey = json.find("type");
        // "fields" and "enabled" belong to a component, so without a type there is nothing to
        // apply them to. An override of the object's own keys ends here.
        if (typeKey == json.end()) {
            if (hasFields)
                return Fail(pointer,
                            "expected a \"type\" naming the component whose fields "
                            "are overridden");
            return true;
        }
        const TypeInfo* type = ReadType(*typeKey, JsonPointerAppend(pointer, "type"));
        if (!type) return false;
        // Naming a base type also finds a component of a derived type, and the first match is
        // taken. An object with two components of the same type can have only the first one
        // overridden.
        auto component =
            std::find_if(target->components.begin(), target->components.end(),
                         [&](const ComponentDesc& c) { return TypeDerivesFrom(c.type, type); });
        if (component == target->components.end())
            return Fail(JsonPointerAppend(pointer, "type"),
                        "expected a component type present on " +
                            Quote(path.empty() ? target->name : path) + " in " +
                            Quote(templatePath) + ", it has no " + type->Name());
        if (auto it = json.find("enabled"); it != json.end())
            if (!ReadBool(*it, JsonPointerAppend(pointer, "enabled"), "the enabled flag",
                          component->enabled))
                return false;
        // Uses the type found on the object, not the one named in the override, so fields of the
        // derived class can be set even when the override names its base.
        if (auto it = json.find("fields"); it != json.end())
            if (!ReadFields(*it, JsonPointerAppend(pointer, "fields"), *component->type,
                            component->fields))
                return false;
        return true;
    }

    // --- reference resolution ------------------------------------------------------------

    struct Node {
        // Position in the depth-first list that Resolve builds, the same number that goes into a
        // reference's slot.
        int object = -1;
        // OBJECT when the id names the object itself, otherwise an index into that object's
        // components.
        int component = RefTargetSlot::OBJECT;
    };

    /// The slot a field takes on an object: the object itself, or its first component the
    /// field accepts (the Transform comes first, as on a built object).
    bool SlotOnObject(const FieldInfo& field, const ObjectDesc& object, int& component) {
        if (WantsSceneObject(field)) {
            component = RefTargetSlot::OBJECT;
            return true;
        }
        if (const TypeInfo* transform = TypeOf<Transform>();
            transform && Accepts(field, *transform)) {
            component = RefTargetSlot::TRANSFORM;
            return true;
        }
        // The first fit wins, so the order of components decides which of several suitable ones a
        // reference to the object receives. To pick another, the reference has to name the id of
        // that component.
        for (std::size_t i = 0; i < object.components.size(); ++i) {
            if (Accepts(field, *object.components[i].type)) {
                component = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    // Tells whether a field can hold a component of this type. Any component will do for a field
    // that takes Object; a registered target is decided by walking the base chain; anything else
    // is left to the field's own check.
    bool Accepts(const FieldInfo& field, const TypeInfo& type) {
        const std::string_view target = TargetName(field);
        if (target == typeid(Object).name()) return true;
        if (const TypeInfo* wanted = TypeRegistry::Instance().Find(target))
            return TypeDerivesFrom(&type, wanted);
        // An unregistered base class or interface: ask the field with a stand-in instance.
        const Component* prototype = _parser.Prototype(type);
        // Answers false when there is no instance to test or the field has no check of its own, so
        // an undecidable case ends in a load error and not in a wrong link.
        return prototype && field.refTarget.accepts && field.refTarget.accepts(prototype);
    }

    // Reports at the reference's own file and pointer. For one that came with a template, that is
    // the place in the template and not the placement in this document, so it differs from Fail.
    bool ResolveFailure(const FieldSetting& setting, const RefValue& ref, std::string message) {
        _error = {setting.file, ref.pointer, std::move(message)};
        return false;
    }

    // Numbers the objects, collects the ids and then gives each reference its slot. References in
    // placed templates are resolved again, since their numbers have changed: if a template's root
    // was 0 and its child 1, placing it after two other objects makes them 2 and 3.
    bool Resolve() {
        // Keyed by scope and id together, so the same id in two placements makes two entries,
        // while a repeat within one scope is an error.
        std::map<std::pair<int, std::string>, Node> ids;
        std::vector<ObjectDesc*> objects;
        // These pointers aim into the child vectors, so no object may be added or removed until
        // Resolve is done.
        VisitObjects(_doc.roots, [&](ObjectDesc& object) { objects.push_back(&object); });
        for (std::size_t o = 0; o < objects.size(); ++o) {
            auto add = [&](const LocalId& id, int component) {
                // emplace leaves an existing entry alone and says so, which reveals the duplicate.
                // The error points at the later of the two ids in visiting order.
                if (!ids.emplace(std::pair(id.scope, id.id), Node{static_cast<int>(o), component})
                         .second) {
                    _error = {id.file, id.pointer,
                              "expected a unique id, " + Quote(id.id) + " is used twice"};
                    return false;
                }
                return true;
            };
            for (const LocalId& id : objects[o]->ids)
                if (!add(id, RefTargetSlot::OBJECT)) return false;
            for (std::size_t c = 0; c < objects[o]->components.size(); ++c)
                for (const LocalId& id : objects[o]->components[c].ids)
                    if (!add(id, static_cast<int>(c))) return false;
        }

        bool ok = true;
        for (ObjectDesc& root : _doc.roots) {
            VisitRefs(root, [&](RefValue& ref, const FieldSetting& setting) {
                // The walk goes on after a failure, so this check turns the remaining calls into
                // no-ops and keeps the first error from being replaced. Null references need no
                // slot.
                if (!ok || ref.kind == RefValue::Kind::Null) return;
                const FieldInfo& field = *setting.field;
                if (ref.kind == RefValue::Kind::File) {
                    // The file was already loaded when the reference was read, so this normally
                    // comes from the cache. Should it fail, the message below is reported instead
                    // of the loader's.
                    LoadError ignored;
                    auto document = _parser.Load(ref.target, _file, setting.pointer, ignored);
                    ref.slot.object = 0;
                    if (!document || !SlotOnObject(field, document->roots[0], ref.slot.component))
                        ok = ResolveFailure(setting, ref,
                                            "expected a template whose root is or has "
                                            "a " +
                                                std::string(ReadableTargetName(field)) + ", " +
                                                Quote(ref.target) + " has none");
                    return;
                }
                // The lookup uses the reference's own scope, so a document cannot reach an id
                // inside a placed template, nor a template one outside itself. The id of the
                // placement is the way to refer to a placed object.
                auto it = ids.find(std::pair(ref.scope, ref.target));
                if (it == ids.end()) {
                    ok = ResolveFailure(setting, ref,
                                        "dangling reference: no object or component "
                                        "with id " +
                                            Quote(ref.target) + " in this document");
                    return;
                }
                const ObjectDesc& object = *objects[static_cast<std::size_t>(it->second.object)];
                ref.slot.object = it->second.object;
                // An id on an object also serves a field that wants a component: SlotOnObject
                // picks the Transform or the first component that fits.
                if (it->second.component == RefTargetSlot::OBJECT) {
                    if (!SlotOnObject(field, object, ref.slot.component))
                        ok = ResolveFailure(setting, ref,
                                            "expected a reference to a " +
                                                std::string(ReadableTargetName(field)) + ", " +
                                                Quote(ref.target) + " has none");
                    return;
                }
                const ComponentDesc& component =
                    object.components[static_cast<std::size_t>(it->second.component)];
                // A component's id cannot stand for the object that carries it. The second test
                // lets fields of the wider Object type through, because they can hold a component.
                if (WantsSceneObject(field) && TargetName(field) == typeid(SceneObject).name()) {
                    ok = ResolveFailure(setting, ref,
                                        "expected a reference to a scene object, " +
                                            Quote(ref.target) + " names a " +
                                            component.type->Name() + " component");
                    return;
                }
                if (!Accepts(field, *component.type)) {
                    ok = ResolveFailure(setting, ref,
                                        "expected a reference to a " +
                                            std::string(ReadableTargetName(field)) + ", " +
                                            Quote(ref.target) + " is a component of type " +
                                            component.type->Name());
                    return;
                }
                // The id names this very component, so its index is taken directly and no search
                // for the first fit is made.
                ref.slot.component = it->second.component;
            });
        }
        return ok;
    }

    DocumentParser& _parser;
    DocumentDesc& _doc;
    // A copy of the path, used in error reports and passed to Load as the file that asks.
    std::string _file;
    LoadError& _error;
};

}  // namespace

DocumentParser::DocumentParser(std::filesystem::path root) : _root(std::move(root)) {
    // The engine registers Transform when it is made; validation runs before any engine exists
    // and must answer "does this field take the object's Transform" the same way.
    RegisterType<Transform>("Transform");
}
DocumentParser::~DocumentParser() = default;

// Puts text in place of the file at `path`; Load looks here before it looks on disk. Setting the
// same path again replaces the earlier text.
void DocumentParser::SetText(std::string_view path, std::string text) {
    std::string normal;
    if (!NormalisePath(path, normal)) normal = std::string(path);
    _texts[normal] = std::move(text);
    // The whole cache goes, not just this path, because other descriptions may contain a copy of
    // the changed template. Descriptions already handed out stay alive through their shared
    // pointers and keep the old content.
    _cache.clear();
}

// Works on the text of the path without touching the disk, and writes `out` only on success.
// "levels/../scenes/a.json" becomes "scenes/a.json", while "a/../../b" reduces to "../b" and is
// refused.
bool DocumentParser::NormalisePath(std::string_view path, std::string& out) {
    if (path.empty()) return false;
    const std::filesystem::path p(path);
    // The second test catches Windows paths such as "C:file", which have a drive but do not count
    // as absolute.
    if (p.is_absolute() || p.has_root_name()) return false;
    const std::filesystem::path normal = p.lexically_normal();
    const std::string text = normal.generic_string();
    // After normalising, any ".." that could not be cancelled stands at the front, so looking at
    // the start is enough. A bare "." names the folder itself and not a file in it.
    if (text.empty() || text == "." || text == ".." || text.rfind("../", 0) == 0) return false;
    out = text;
    return true;
}

// Keeps one instance per type, made on first demand and owned by the parser. The result may be
// null, and callers must check for that.
const Component* DocumentParser::Prototype(const TypeInfo& type) {
    auto it = _prototypes.find(&type);
    if (it == _prototypes.end()) {
        // Abstract types cannot be created, so null is stored for them, which also spares later
        // calls from asking again.
        it = _prototypes.emplace(&type, type.IsAbstract() ? nullptr : type.Create()).first;
    }
    return it->second.get();
}

// Looks in order at the parser's own table, the table offered as a service, and a default one. The
// choice is made afresh on each call, so a service registered later is picked up.
const LayerTable& DocumentParser::Layers() const {
    if (_layers) return *_layers;
    if (const LayerTable* provided = Services::Get<LayerTable>()) return *provided;
    static const LayerTable defaults;
    return defaults;
}

// The entry point for callers outside the parser: it brings the path into normal form and then
// uses Load, which expects that form. Returns null with `error` filled in on failure.
std::shared_ptr<const DocumentDesc> DocumentParser::Get(std::string_view path, LoadError& error) {
    std::string normal;
    if (!NormalisePath(path, normal)) {
        error = {std::string(path), "", "expected a path inside the content folder"};
        return nullptr;
    }
    // The empty file name says that no document asked for this one, so Load reports a missing file
    // against the path itself.
    return Load(normal, "", "", error);
}

// Returns the description from the cache or builds it, calling itself through DocumentReader for
// templates and file references. `fromFile` and `fromPointer` name the place that asked, so a
// missing file is reported where it is mentioned. `path` must be in normal form, or the cache and
// the cycle check would miss it.
std::shared_ptr<const DocumentDesc> DocumentParser::Load(const std::string& path,
                                                         const std::string& fromFile,
                                                         const std::string& fromPointer,
                                                         LoadError& error) {
    // Only finished documents are in the cache, so one that is still being read falls through to
    // the cycle check.
    if (auto cached = _cache.find(path); cached != _cache.end()) return cached->second;

    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        std::string chain;
        // The chain starts where the repeated path first appears, leaving out the documents that
        // merely led there. With a, b and c loading and b asked for again, it reads "b -> c -> b".
        for (auto it = std::find(_loading.begin(), _loading.end(), path); it != _loading.end();
             ++it)
            chain += *it + " -> ";
        chain += path;
        error = {fromFile, fromPointer,
                 "template cycle: " + chain +
                     " (expected templates that do not contain "
                     "themselves)"};
        return nullptr;
    }

    std::string text;
    std::string sizeError;
    // Text set through SetText wins over the disk and skips the folder and file checks, so it
    // works for paths that have no file at all.
    if (auto overlay = _texts.find(path); overlay != _texts.end()) {
        text = overlay->second;
    } else if (!StaysInsideFolder(_root, _root / path)) {
        // The path itself cannot climb out (NormalisePath), but a link inside the folder can.
        error = {fromFile.empty() ? path : fromFile, fromFile.empty() ? "" : fromPointer,
                 Quote(path) +
                     " leads outside the content folder through a symbolic link "
                     "(expected a file inside the content folder)"};
        return nullptr;
    } else if (!ReadTextFile(_root / path, text, &sizeError)) {
        // A message here means the file was found but its size was not acceptable. That is a fault
        // of the file itself, so the error names it and not the document that asked for it.
        if (!sizeError.empty()) {
            error = {path, "", sizeError};
            return nullptr;
        }
        // Content paths only: the content folder's own place on this machine says nothing to
        // the author of the file.
        if (fromFile.empty())
            error = {path, "", "cannot read the file: expected an existing, readable file"};
        else
            error = {fromFile, fromPointer,
                     "missing file " + Quote(path) +
                         " (expected an existing file under the content folder)"};
        return nullptr;
    }

    Json json;
    if (!ParseJson(text, path, json, error)) return nullptr;

    auto document = std::make_shared<DocumentDesc>();
    // Must be set before the reader is made, because its constructor copies the path.
    document->file = path;
    // The path stays on the stack while its document is read and is removed whether or not that
    // works. An entry left behind after a failure would make the next request for the path look
    // like a cycle.
    _loading.push_back(path);
    DocumentReader reader(*this, *document, error);
    const bool ok = reader.ReadDocument(json);
    _loading.pop_back();
    if (!ok) return nullptr;
    // Only successful results are kept. A document that failed is read again on the next request,
    // so it can succeed once its file has been corrected.
    _cache.emplace(path, document);
    return document;
}

}  // namespace engine::data_detail
