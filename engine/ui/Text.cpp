// Wobble engine — a UI text label.
#include "engine/ui/Text.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field<&Text::_text>("_text")
        .Field<&Text::_fontSize>("_fontSize")
        .Field<&Text::_alignment>("_alignment")
        .Field<&Text::_bold>("_bold");
}

}  // namespace engine
