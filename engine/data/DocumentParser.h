// Wobble engine — turns content documents into validated descriptions. Internal to engine/data.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSource.h"
#include "engine/data/SceneDescription.h"

namespace engine {
class Component;
class LayerTable;
}  // namespace engine

namespace engine::data_detail {

/// Parses and validates documents under one content root. Every document is parsed once and
/// cached; placed templates are expanded into the placing document; local and file references
/// are resolved and checked against the fields' target types.
class DocumentParser {
public:
    explicit DocumentParser(std::filesystem::path root);
    ~DocumentParser();

    const std::filesystem::path& Root() const { return _root; }

    /// Serves `path` from `text` instead of the file system (tests, tools). Clears the cache.
    void SetText(std::string_view path, std::string text);
    /// Layer names for "layer": "Name"; null means the service locator's table (or Default only).
    void SetLayerTable(const LayerTable* table) { _layers = table; }

    /// The description of the document at content path `path`, parsed and validated with
    /// everything it places and references. Null on an error.
    std::shared_ptr<const DocumentDesc> Get(std::string_view path, LoadError& error);

    /// Lexically normalised content path ("a/./b.json" -> "a/b.json"); false for an empty or
    /// absolute path or one that leaves the content root.
    static bool NormalisePath(std::string_view path, std::string& out);

    /// A reflected type's stand-in for "would this field accept a component of that type"
    /// questions that the type names cannot answer (a Ref to an unregistered base class).
    const Component* Prototype(const TypeInfo& type);

    const LayerTable& Layers() const;

    /// Load from inside another document: errors name `fromFile` and `fromPointer`.
    std::shared_ptr<const DocumentDesc> Load(const std::string& path, const std::string& fromFile,
                                             const std::string& fromPointer, LoadError& error);

private:
    std::filesystem::path _root;
    const LayerTable* _layers = nullptr;
    std::map<std::string, std::string, std::less<>> _texts;
    std::map<std::string, std::shared_ptr<const DocumentDesc>, std::less<>> _cache;
    std::vector<std::string> _loading;  ///< documents being parsed, outermost first
    std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> _prototypes;
};

}  // namespace engine::data_detail
