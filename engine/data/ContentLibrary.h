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
