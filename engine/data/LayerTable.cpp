// Wobble engine — physics layer names and their indices.
#include "engine/data/LayerTable.h"

#include "engine/data/JsonDocument.h"

namespace engine {

using data_detail::Json;

// Keeps a fixed array of layer names in which the slot number is the layer and an empty string
// marks a slot without a name. Lookups scan that array, and the mask builder and both ways of
// naming a layer go through the same scan, so a name maps to one layer. Loading runs from file to
// text to JSON, fills a copy of the table, and replaces the table once every entry has passed.
LayerTable::LayerTable() {
    _names[0] = "Default";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (_names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // The result is a reference, so an out-of-range layer needs a string that outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= LAYER_COUNT) return none;
    return _names[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerTable::MaskOf(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // With "Default" at 0 and "UI" at 5 the mask is 1 | 32 = 33. The unsigned 1 keeps the
        // shift for layer 31 well defined.
        if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
    }
    return mask;
}

bool LayerTable::Define(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT || name.empty()) return false;
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has is accepted.
    if (existing >= 0 && existing != layer) return false;
    _names[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

bool LayerTable::LoadFile(const std::filesystem::path& file, std::string_view fileName,
                          LoadError& error) {
    std::string text;
    std::string sizeError;
    if (!ReadTextFile(file, text, &sizeError)) {
        error = {std::string(fileName), "",
                 sizeError.empty() ? "cannot read the file: expected a readable layers file"
                                   : sizeError};
        return false;
    }
    return LoadText(text, fileName, error);
}

bool LayerTable::LoadFile(const std::filesystem::path& file, LoadError& error) {
    return LoadFile(file, file.string(), error);
}

// Merges into the names already held: a layer the file leaves out keeps its name, and one it lists
// may be renamed.
bool LayerTable::LoadText(std::string_view text, std::string_view fileName, LoadError& error) {
    Json document;
    if (!data_detail::ParseJson(text, fileName, document, error)) return false;
    const std::string file(fileName);
    if (!document.is_object() || !document.contains("layers")) {
        error = {file, "", "expected an object with a \"layers\" object"};
        return false;
    }
    if (!data_detail::CheckKnownKeys(document, fileName, "", "the layer table", {"layers"}, error))
        return false;
    const Json& layers = document["layers"];
    if (!layers.is_object()) {
        error = {file, "/layers",
                 "expected an object of layer names to numbers, found " +
                     std::string(data_detail::DescribeJsonType(layers))};
        return false;
    }
    // Validate everything into a copy first, so a bad file changes nothing.
    LayerTable result = *this;
    // Marks slots named by this file only, which tells a duplicate number in the file from a name
    // the table held before.
    std::array<bool, LAYER_COUNT> named{};
    for (const auto& [name, value] : layers.items()) {
        if (data_detail::IsCommentKey(name)) continue;
        const std::string pointer = JsonPointerAppend("/layers", name);
        // Checked in 64 bits before narrowing, since 4294967296 could turn into 0 as an int. A
        // number written 5.0 is refused too, being stored as a float.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
            value.get<std::int64_t>() >= LAYER_COUNT) {
            error = {file, pointer, "expected a layer number from 0 to 31"};
            return false;
        }
        const int layer = value.get<int>();
        const auto slot = static_cast<std::size_t>(layer);
        if (layer == 0 && name != "Default") {
            error = {file, pointer, "layer 0 is always \"Default\""};
            return false;
        }
        if (named[slot]) {
            error = {file, pointer,
                     "layer " + std::to_string(layer) + " is already named \"" +
                         result._names[slot] + "\" in this file"};
            return false;
        }
        // The copy holds the table's earlier names and this file's entries so far, so a clash with
        // either is caught.
        const int other = result.NameToLayer(name);
        if (name.empty() || (other >= 0 && other != layer)) {
            error = {file, pointer,
                     "expected a unique, non-empty layer name (\"" + name + "\" is layer " +
                         std::to_string(other) + ")"};
            return false;
        }
        named[slot] = true;
        result._names[slot] = name;
    }
    // The table may already hold "Default" from its constructor, so only the mark shows that the
    // file lists it.
    if (!named[0]) {
        error = {file, "/layers", "expected \"Default\": 0 among the layers"};
        return false;
    }
    *this = std::move(result);
    return true;
}

}  // namespace engine
