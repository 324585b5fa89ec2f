// Wobble engine — JSON pointer text for the input module's error messages.
#include "engine/input/JsonPointer.h"

#include <fstream>
#include <sstream>

namespace engine::input_detail {

// Small stateless helpers for describing where and why reading input data failed, and for loading
// the text to be read.
std::string AppendPointer(std::string_view base, std::string_view key) {
    std::string out(base);
    out += '/';
    for (char c : key) {
        // Both characters are escaped in a single pass over the key, so the ~ written for a slash
        // is not escaped again: "a/b~c" becomes "a~1b~0c".
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string AppendPointer(std::string_view base, std::size_t index) {
    return std::string(base) + "/" + std::to_string(index);
}

std::string JsonErrorText(std::string_view readerMessage) {
    if (!readerMessage.empty() && readerMessage.front() == '[') {
        const std::size_t close = readerMessage.find("] ");
        if (close != std::string_view::npos) readerMessage.remove_prefix(close + 2);
    }
    return "invalid JSON: " + std::string(readerMessage);
}

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file only sets the buffer's failbit, which is not checked, so it yields an empty
    // text and still returns true.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace engine::input_detail
