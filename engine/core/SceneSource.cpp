/*
 * Formats load errors, leaving out empty parts, and supplies the default scene path.
 */
#include "engine/core/SceneSource.h"

namespace engine {

std::string LoadError::ToString() const {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (!pointer.empty()) text += pointer + ": ";
    return text + message;
}

// Static because callers receive a reference that must outlive the call.
const std::string& SceneSource::ScenePath(int /*buildIndex*/) const {
    static const std::string none;
    return none;
}

}  // namespace engine
