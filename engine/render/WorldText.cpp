// Wobble engine — a text label placed in the world.
#include "engine/render/WorldText.h"

namespace engine {

void WorldText::Reflect(TypeBuilder<WorldText>& type) {
    type.Field<&WorldText::_text>("_text")
        .Field<&WorldText::_color>("_color")
        .Field<&WorldText::_fontSize>("_fontSize")
        .Range(1, 512)
        .Field<&WorldText::_characterSize>("_characterSize")
        .Field<&WorldText::_alignment>("_alignment");
}

}  // namespace engine
