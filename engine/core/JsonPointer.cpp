/*
 * Builds JSON pointers one step at a time, escaping names so that a '/' inside a key does not
 * start a new step.
 */
#include "engine/core/JsonPointer.h"

namespace engine {

std::string JsonPointerAppend(std::string_view pointer, std::string_view token) {
    std::string out(pointer);
    out += '/';
    // One pass never escapes its own output: "a~/b" becomes "a~0~1b".
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointerAppend(std::string_view pointer, std::size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

}  // namespace engine
