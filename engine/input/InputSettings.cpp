// Wobble engine — tuning of the input system, loaded from content/config/input.json.
#include "engine/input/InputSettings.h"

#include <string>

#include "engine/core/JsonPointer.h"
#include "engine/core/TextFile.h"
#include "engine/data/JsonDocument.h"

namespace engine {

namespace {

// Fills `error` and returns false, so a caller can report a fault and leave in a single return
// statement. An empty `pointer` means the document as a whole.
bool Fail(LoadError& error, std::string_view file, std::string pointer, std::string message) {
    error = {std::string(file), std::move(pointer), std::move(message)};
    return false;
}

}  // namespace

bool ParseInputSettings(std::string_view text, std::string_view file, InputSettings& settings,
                        LoadError& error) {
    using json = data_detail::Json;
    // Text made only of spaces, tabs and line breaks counts as empty too. Testing before the parse
    // gives this plain message instead of a syntax error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Fail(error, file, "", "the file is empty: expected an object of input settings");
    json root;
    if (!data_detail::ParseJson(text, file, root, error)) return false;
    if (!root.is_object())
        return Fail(error, file, "",
                    "expected an object of input settings, found " +
                        std::string(data_detail::DescribeJsonType(root)));
    // Unknown keys end here, so the loop below has no else branch. A new setting needs both an
    // entry in this list and a branch in the loop: without the entry it is rejected, without the
    // branch it is accepted and ignored.
    if (!data_detail::CheckKnownKeys(root, file, "", "the input settings",
                                     {"mouseAxisSensitivity", "simulateFingerFromMouse"}, error))
        return false;

    // Work happens on a copy: if the sensitivity has been read and the other key then fails, the
    // new sensitivity is dropped with the copy.
    InputSettings parsed = settings;
    for (const auto& [key, value] : root.items()) {
        const std::string pointer = JsonPointerAppend("", key);
        if (key == "mouseAxisSensitivity") {
            if (!data_detail::ToFloat(value, parsed.mouseAxisSensitivity))
                return Fail(error, file, pointer, "expected a number");
        } else if (key == "simulateFingerFromMouse") {
            // 0 and 1 are numbers in JSON, so they are refused here.
            if (!value.is_boolean()) return Fail(error, file, pointer, "expected true or false");
            parsed.simulateFingerFromMouse = value.get<bool>();
        }
    }
    settings = parsed;
    return true;
}

bool LoadInputSettings(const std::filesystem::path& file, InputSettings& settings,
                       LoadError& error) {
    return LoadInputSettings(file, file.string(), settings, error);
}

bool LoadInputSettings(const std::filesystem::path& file, std::string_view fileName,
                       InputSettings& settings, LoadError& error) {
    std::string text;
    std::string sizeError;
    if (!ReadTextFile(file, text, &sizeError)) {
        // An empty `sizeError` after a failed read leaves only the general message to report.
        return Fail(error, fileName, "", sizeError.empty() ? "cannot read the file" : sizeError);
    }
    return ParseInputSettings(text, fileName, settings, error);
}

}  // namespace engine
