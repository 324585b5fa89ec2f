// Wobble engine — scene and template documents under one content folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSource.h"

namespace engine {

class Engine;
class LayerTable;
class SceneObject;
class Transform;

namespace data_detail {
class DocumentParser;
struct DocumentDesc;
}  // namespace data_detail

/// Loads the JSON documents of a content folder (format: docs/data-format.md). A document is
/// parsed and validated whole, together with every template it places and every file it
/// references, before a single object is made: a broken file is reported as a LoadError (file,
/// JSON pointer, what was expected) and creates nothing.
///
/// Parsed documents are cached for the library's lifetime; templates built into an engine's
/// template library are cached per engine.
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path contentRoot);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Root() const;

    /// Serves the document at content path `path` from `text` instead of the file system (tests
    /// and tools). Forgets every parsed document.
    void SetDocumentText(std::string_view path, std::string text);
    /// The layer names used for "layer": "Name". Null (the default) means the table provided to
    /// the service locator, or only "Default" when there is none.
    void SetLayerTable(const LayerTable* layers);

    /// Parses and validates the document and all it references; creates nothing.
    [[nodiscard]] bool ValidateDocument(std::string_view path, LoadError& error);

    /// Builds every root object of the document into the current scene, under `parent` when
    /// given. Hooks run only once the whole tree exists with its fields set: each root is
    /// activated (if its data says so) after everything is built. `roots`, when given, receives
    /// the new root objects.
    [[nodiscard]] bool BuildDocument(Engine& engine, std::string_view path, Transform* parent,
                                     LoadError& error, std::vector<SceneObject*>* roots = nullptr);

    /// The template-library copy of a one-root document, built once per engine and cached; copy
    /// it into the scene with Engine::Instantiate. Null (and `error`) when it cannot be loaded.
    const SceneObject* LoadTemplate(Engine& engine, std::string_view path, LoadError& error);

    /// Where each child of the document's first root was written: the JSON pointer of its entry
    /// in the root's `children`, in child order. An entry in the short form (`"along"`) stands
    /// for several children, and each of them gets that entry's pointer. False with `error` when
    /// the document cannot be loaded.
    [[nodiscard]] bool RootChildPointers(std::string_view path, std::vector<std::string>& out,
                                         LoadError& error);

    /// A clip name a document gives a field that names an audio clip, and where it is written
    /// (the document itself or a template it places).
    struct ClipNameSite {
        std::string clip;
        std::string file;
        std::string pointer;
    };
    /// Every non-empty clip name the document sets, its placed templates included, in document
    /// order. False with `error` when the document cannot be loaded.
    [[nodiscard]] bool ClipNames(std::string_view path, std::vector<ClipNameSite>& out,
                                 LoadError& error);

    /// The content path of a template-library root this library built for `engine` (where a
    /// `{"file": ...}` reference led); empty for any other object.
    std::string TemplatePath(const Engine& engine, const SceneObject& root) const;

private:
    SceneObject* BuildTemplate(Engine& engine, const std::string& path, LoadError& error);
    bool LoadReferencedTemplates(Engine& engine, const data_detail::DocumentDesc& document,
                                 LoadError& error);

    std::unique_ptr<data_detail::DocumentParser> _parser;
    /// Built templates by engine and path. Refs go stale when the engine dies and releases its
    /// template objects, so a new engine at the same address rebuilds them.
    std::map<std::pair<const Engine*, std::string>, Ref<SceneObject>, std::less<>> _templates;
};

}  // namespace engine
