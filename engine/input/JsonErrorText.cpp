// Wobble engine — the JSON reader's messages in the input module's words.
#include "engine/input/JsonErrorText.h"

namespace engine::input_detail {

std::string JsonErrorText(std::string_view readerMessage) {
    if (!readerMessage.empty() && readerMessage.front() == '[') {
        const std::size_t close = readerMessage.find("] ");
        if (close != std::string_view::npos) readerMessage.remove_prefix(close + 2);
    }
    return "invalid JSON: " + std::string(readerMessage);
}

}  // namespace engine::input_detail
