// Wobble engine — tuning of the input system, loaded from content/config/input.json.
#include "engine/input/InputSettings.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonPointer.h"
#include "engine/core/TextFile.h"
#include "engine/input/JsonErrorText.h"

namespace engine {

namespace {

// Reads the input tuning from JSON into an InputSettings that already holds values.
// LoadInputSettings reads the file's text and hands it to ParseInputSettings, which checks each
// member by key and type. A fault in either goes through one helper that fills the error and
// returns false.
bool Fail(LoadError& error, std::string_view file, std::string pointer, std::string message) {
    error = {std::string(file), std::move(pointer), std::move(message)};
    return false;
}

}  // namespace

bool ParseInputSettings(std::string_view text, std::string_view file, InputSettings& settings,
                        LoadError& error) {
    using nlohmann::json;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return Fail(error, file, "", input_detail::JsonErrorText(e.what()));
    }
    if (!root.is_object()) return Fail(error, file, "", "expected an object of input settings");

    // The copy serves two ends: keys absent from the text keep their current value, and a fault in
    // a later key, after an earlier one was stored, leaves the caller's object as it was.
    InputSettings parsed = settings;
    for (const auto& [key, value] : root.items()) {
        const std::string pointer = JsonPointerAppend("", key);
        if (key == "mouseAxisSensitivity") {
            // An integer such as 2 counts as a number here and is converted to float.
            if (!value.is_number()) return Fail(error, file, pointer, "expected a number");
            parsed.mouseAxisSensitivity = value.get<float>();
        } else if (key == "simulateFingerFromMouse") {
            if (!value.is_boolean()) return Fail(error, file, pointer, "expected true or false");
            parsed.simulateFingerFromMouse = value.get<bool>();
        } else {
            return Fail(error, file, pointer, "unknown key");
        }
    }
    settings = parsed;
    return true;
}

bool LoadInputSettings(const std::filesystem::path& file, InputSettings& settings,
                       LoadError& error) {
    std::string text;
    if (!ReadTextFile(file, text)) {
        return Fail(error, file.string(), "", "cannot read the file");
    }
    return ParseInputSettings(text, file.string(), settings, error);
}

}  // namespace engine
