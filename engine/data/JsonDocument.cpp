// Wobble engine — reading JSON text for the data layer.
#include "engine/data/JsonDocument.h"

#include <fstream>
#include <sstream>

namespace engine::data_detail {

// Turns JSON text into a value tree, and a syntax error into a file name, line and column. The
// parser's syntax exception ends here, so callers such as LayerTable test the result and pass the
// filled error on. The type wording below serves their messages about well-formed JSON of the
// wrong shape.
bool ParseJson(std::string_view text, std::string_view fileName, Json& out, LoadError& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset (one past the offending character); people want a line.
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        // Keeps the scan below inside the text, whatever offset is reported.
        if (offset > text.size()) offset = text.size();
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = {std::string(fileName), "",
                 "invalid JSON at line " + std::to_string(line) + ", column " +
                     std::to_string(column) + ": expected a well-formed JSON document"};
        return false;
    }
}

std::string_view DescribeJsonType(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        // The library stores 5 as unsigned and -5 as signed; 5.0 is a float and reads "a number".
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
    }
    return "a value";
}

}  // namespace engine::data_detail
