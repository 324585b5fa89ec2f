/*
 * Prefixes the message with the file and pointer, leaving out whichever is empty.
 */
#include "engine/core/SceneSource.h"

namespace engine {

std::string LoadError::ToString() const {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (!pointer.empty()) text += pointer + ": ";
    return text + message;
}

}  // namespace engine
