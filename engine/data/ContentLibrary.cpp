// Wobble engine — scene and template documents under one content folder.
#include "engine/data/ContentLibrary.h"

#include <cstring>
#include <functional>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonPointer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DocumentParser.h"

namespace engine {

using data_detail::ComponentDesc;
using data_detail::DocumentDesc;
using data_detail::FieldSetting;
using data_detail::ObjectDesc;
using data_detail::RefTargetSlot;
using data_detail::RefValue;
using data_detail::ScalarValue;

namespace {

/// The components of a built object in description order: the Transform is not among them.
std::vector<Component*> DataComponents(const SceneObject& object) {
    // SlotId indexes this list by slot number, and slots count described components only; a
    // Transform left in would shift those behind it. The pointers are borrowed, the object keeps
    // its components.
    std::vector<Component*> out;
    for (const auto& component : object.Components())
        if (!dynamic_cast<Transform*>(component.get())) out.push_back(component.get());
    return out;
}

// A slot is one of the two special values or an index into `components`. The index is not checked
// here, so it must come from a validated description.
ObjectId SlotId(SceneObject& object, const std::vector<Component*>& components, int slot) {
    if (slot == RefTargetSlot::OBJECT) return object.Id();
    if (slot == RefTargetSlot::TRANSFORM) return object.GetTransform().Id();
    return components[static_cast<std::size_t>(slot)]->Id();
}

/// Creates the objects of a validated description. Nothing here can fail: every check ran in
/// the parser, and referenced templates were built beforehand.
class Builder {
public:
    using TemplateLookup = std::function<SceneObject*(const std::string& path)>;

    // `templateSpace` decides whether objects are made in the engine's template library or as
    // ordinary objects. `templates` only has to find templates that are already built.
    Builder(Engine& engine, bool templateSpace, TemplateLookup templates)
        : _engine(engine), _templateSpace(templateSpace), _templates(std::move(templates)) {}

    // Works in three passes: create all objects, write all fields, activate the roots. Since every
    // object exists before the first field is written, a reference may point forward to an object
    // described later. Use a builder for one document only: local references index `_built` from
    // 0, and a second call would append behind the first. The document must stay alive throughout,
    // as `_built` points into it.
    std::vector<SceneObject*> Build(const DocumentDesc& document, Transform* parent) {
        std::vector<SceneObject*> roots;
        // Live roots stay inactive until every object of the document has its fields, so no
        // hook sees a half-built tree; then they come alive together, so no hook runs before
        // every object of the document can be found.
        for (const ObjectDesc& root : document.roots) roots.push_back(&Create(root, parent, true));
        for (std::size_t i = 0; i < _built.size(); ++i) ApplyFields(i);
        std::vector<SceneObject*> active;
        // `roots` was filled in the order of `document.roots`, so one index serves both. Create
        // switched every root off, and this is where its own active flag is honoured.
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (document.roots[i].active) active.push_back(roots[i]);
        _engine.ActivateTogether(active);
        return roots;
    }

private:
    // One created object next to its description; `components[c]` was made from
    // `desc->components[c]`, and ApplyFields relies on that pairing.
    struct Built {
        const ObjectDesc* desc;
        SceneObject* object;
        std::vector<Component*> components;
    };

    // Registers the object before descending into its children, so `_built` is in depth-first
    // order: a root A with children B and D, where B has a child C, gives A 0, B 1, C 2, D 3.
    // Local references use these indices, so the order of creation must not change.
    SceneObject& Create(const ObjectDesc& desc, Transform* parent, bool isRoot) {
        SceneObject& object = _templateSpace ? _engine.CreateTemplateObject(desc.name, parent)
                                             : _engine.CreateObject(desc.name, parent);
        // A root is switched off whatever its data says, which holds back its whole tree; a child
        // is switched off only when described as inactive.
        if (isRoot || !desc.active) object.SetActive(false);
        object.SetTag(desc.tag);
        object.SetLayer(desc.layer);
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition(desc.position);
        transform.SetLocalRotation(desc.rotation);
        transform.SetLocalScale(desc.scale);

        // An index stays valid when the recursion below grows `_built`; a reference into the
        // vector might not.
        const std::size_t index = _built.size();
        _built.push_back({&desc, &object, {}});
        for (const ComponentDesc& componentDesc : desc.components) {
            Component* component = object.AddComponent(*componentDesc.type);
            WOBBLE_ASSERT(component, "validated component types are concrete");
            if (!componentDesc.enabled) component->SetEnabled(false);
            _built[index].components.push_back(component);
        }
        for (const ObjectDesc& child : desc.children) Create(child, &transform, false);
        return object;
    }

    // Turns a parsed reference into an object id. A null reference gives an empty id, a local one
    // looks in `_built`, and a file reference leads to a template's root.
    ObjectId ResolveRef(const RefValue& ref) {
        switch (ref.kind) {
            case RefValue::Kind::Null:
                return {};
            case RefValue::Kind::Local: {
                // Needs the creation pass to be complete, since the target may come later in the
                // document than the object that refers to it.
                Built& target = _built[static_cast<std::size_t>(ref.slot.object)];
                return SlotId(*target.object, target.components, ref.slot.component);
            }
            case RefValue::Kind::File: {
                SceneObject* root = _templates(ref.target);
                WOBBLE_ASSERT(root, "referenced templates are built before the document");
                if (!root) return {};
                // The builder that made the template is gone, so its component list is rebuilt
                // from the live object. Only the root and its components can be reached this way;
                // `slot.object` plays no part.
                return SlotId(*root, DataComponents(*root), ref.slot.component);
            }
        }
        return {};
    }

    // `address` must point at storage of the type that `kind` names, since the casts cannot check
    // it. The value must hold the matching alternative, or std::get throws.
    void Write(FieldKind kind, void* address, const ScalarValue& value) {
        switch (kind) {
            case FieldKind::Bool:
                *static_cast<bool*>(address) = std::get<bool>(value);
                break;
            case FieldKind::Int:
            case FieldKind::Enum: {
                // Enumerations are int-sized (the reflection checks it); copy the bytes rather
                // than write an enum through an int lvalue.
                const int number = std::get<int>(value);
                std::memcpy(address, &number, sizeof number);
                break;
            }
            case FieldKind::Float:
                *static_cast<float*>(address) = std::get<float>(value);
                break;
            case FieldKind::String:
                *static_cast<std::string*>(address) = std::get<std::string>(value);
                break;
            case FieldKind::Vec2:
                *static_cast<glm::vec2*>(address) = std::get<glm::vec2>(value);
                break;
            case FieldKind::Vec3:
                *static_cast<glm::vec3*>(address) = std::get<glm::vec3>(value);
                break;
            case FieldKind::Vec4:
                *static_cast<glm::vec4*>(address) = std::get<glm::vec4>(value);
                break;
            case FieldKind::Quat:
                *static_cast<glm::quat*>(address) = std::get<glm::quat>(value);
                break;
            case FieldKind::Color:
                *static_cast<Color*>(address) = std::get<Color>(value);
                break;
            case FieldKind::Ref:
                RefIdAt(address) = ResolveRef(std::get<RefValue>(value));
                break;
            // Lists never reach this function whole: ApplyFields sizes them and writes one element
            // at a time with the element kind.
            case FieldKind::List:
                break;
        }
    }

    // Writes only the fields the description sets; the others keep the values the component was
    // created with.
    void ApplyFields(std::size_t index) {
        Built& built = _built[index];
        for (std::size_t c = 0; c < built.desc->components.size(); ++c) {
            Component& component = *built.components[c];
            for (const FieldSetting& setting : built.desc->components[c].fields) {
                const FieldInfo& field = *setting.field;
                void* address = field.address(component);
                if (field.kind == FieldKind::List) {
                    // Resized before any element address is taken, because growing a list can move
                    // its elements. The list ends up exactly as long as the data, so default
                    // elements beyond that are dropped.
                    field.list->resize(address, setting.values.size());
                    for (std::size_t i = 0; i < setting.values.size(); ++i)
                        Write(field.elementKind, field.list->element(address, i),
                              setting.values[i]);
                } else {
                    // A field that is not a list carries its single value at index 0.
                    Write(field.kind, address, setting.values[0]);
                }
            }
        }
    }

    Engine& _engine;
    bool _templateSpace;
    TemplateLookup _templates;
    std::vector<Built> _built;
};

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path contentRoot)
    : _parser(std::make_unique<data_detail::DocumentParser>(std::move(contentRoot))) {}

// Defined here because the header only declares DocumentParser, and destroying the unique_ptr
// needs the complete type.
ContentLibrary::~ContentLibrary() = default;

const std::filesystem::path& ContentLibrary::Root() const {
    return _parser->Root();
}

void ContentLibrary::SetDocumentText(std::string_view path, std::string text) {
    _parser->SetText(path, std::move(text));
}

void ContentLibrary::SetLayerTable(const LayerTable* layers) {
    _parser->SetLayerTable(layers);
}

bool ContentLibrary::ValidateDocument(std::string_view path, LoadError& error) {
    return _parser->Get(path, error) != nullptr;
}

// `out` is replaced only once the document has loaded, so a failure leaves it alone. A document
// without roots succeeds with an empty result.
bool ContentLibrary::RootChildPointers(std::string_view path, std::vector<std::string>& out,
                                       LoadError& error) {
    auto document = _parser->Get(path, error);
    if (!document) return false;
    out.clear();
    if (!document->roots.empty())
        for (const ObjectDesc& child : document->roots.front().children)
            out.push_back(child.pointer);
    return true;
}

bool ContentLibrary::ClipNames(std::string_view path, std::vector<ClipNameSite>& out,
                               LoadError& error) {
    auto document = _parser->Get(path, error);
    if (!document) return false;
    out.clear();
    // Held in a std::function so that the lambda can call itself. An object's own clips are listed
    // before those of its children.
    std::function<void(const ObjectDesc&)> visit = [&](const ObjectDesc& object) {
        for (const ComponentDesc& component : object.components)
            for (const FieldSetting& setting : component.fields) {
                const FieldInfo& field = *setting.field;
                if (!field.clipName) continue;
                for (std::size_t i = 0; i < setting.values.size(); ++i) {
                    const auto* clip = std::get_if<std::string>(&setting.values[i]);
                    if (!clip || clip->empty()) continue;
                    // A list element gets its index added to the field's pointer, so the third
                    // clip of a list ends in /2; a single value uses the field's pointer as it is.
                    out.push_back({*clip, setting.file,
                                   field.kind == FieldKind::List
                                       ? JsonPointerAppend(setting.pointer, i)
                                       : setting.pointer});
                }
            }
        for (const ObjectDesc& child : object.children) visit(child);
    };
    for (const ObjectDesc& root : document->roots) visit(root);
    return true;
}

// Searches the cache backwards, from object to path, by walking all entries. An entry whose object
// has died does not match, because its Ref no longer yields that object.
std::string ContentLibrary::TemplatePath(const Engine& engine, const SceneObject& root) const {
    for (const auto& [key, ref] : _templates)
        if (key.first == &engine && ref.Get() == &root) return key.second;
    return {};
}

// Stops at the first template that fails; those loaded before it stay cached. LoadTemplate comes
// back here through BuildTemplate, so templates referenced by templates are built first.
bool ContentLibrary::LoadReferencedTemplates(Engine& engine, const DocumentDesc& document,
                                             LoadError& error) {
    for (const std::string& path : document.fileReferences)
        if (!LoadTemplate(engine, path, error)) return false;
    return true;
}

const SceneObject* ContentLibrary::LoadTemplate(Engine& engine, std::string_view path,
                                                LoadError& error) {
    std::string normal;
    // The normal form is the cache key, so different spellings of one path share a single built
    // template.
    if (!data_detail::DocumentParser::NormalisePath(path, normal)) {
        error = {std::string(path), "", "expected a path inside the content folder"};
        return nullptr;
    }
    auto cached = _templates.find(std::pair<const Engine*, std::string>(&engine, normal));
    if (cached != _templates.end()) {
        // An entry can outlive its object. A dead one is erased and the template is built again
        // from the document.
        if (SceneObject* alive = cached->second.Get()) return alive;
        _templates.erase(cached);
    }
    return BuildTemplate(engine, normal, error);
}

SceneObject* ContentLibrary::BuildTemplate(Engine& engine, const std::string& path,
                                           LoadError& error) {
    auto document = _parser->Get(path, error);
    if (!document) return nullptr;
    // Build's result is read with front() below and the cache holds one object per path, so both
    // no root and several roots are refused.
    if (document->roots.size() != 1) {
        error = {path, "/objects",
                 "expected a template with exactly one root object, found " +
                     std::to_string(document->roots.size())};
        return nullptr;
    }
    // Must come before the build: the lookup handed to the builder only searches `_templates` and
    // never loads anything.
    if (!LoadReferencedTemplates(engine, *document, error)) return nullptr;
    Builder builder(engine, true, [this, &engine](const std::string& file) -> SceneObject* {
        auto it = _templates.find(std::pair<const Engine*, std::string>(&engine, file));
        return it == _templates.end() ? nullptr : it->second.Get();
    });
    SceneObject* root = builder.Build(*document, nullptr).front();
    // Stored only after the build is complete, so the cache never offers a half-made template.
    _templates[{&engine, path}] = Ref<SceneObject>(root);
    return root;
}

// Loads the document and then its templates, and creates scene objects only when both have
// succeeded. Templates built on the way stay cached even if a later one fails.
bool ContentLibrary::BuildDocument(Engine& engine, std::string_view path, Transform* parent,
                                   LoadError& error, std::vector<SceneObject*>* roots) {
    auto document = _parser->Get(path, error);
    if (!document) return false;
    if (!LoadReferencedTemplates(engine, *document, error)) return false;
    Builder builder(engine, false, [this, &engine](const std::string& file) -> SceneObject* {
        auto it = _templates.find(std::pair<const Engine*, std::string>(&engine, file));
        return it == _templates.end() ? nullptr : it->second.Get();
    });
    std::vector<SceneObject*> built = builder.Build(*document, parent);
    // The caller's vector is replaced, not appended to, and is left untouched on failure.
    if (roots) *roots = std::move(built);
    return true;
}

}  // namespace engine
