// Wobble engine — a UI picture.
#include "engine/ui/Image.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field<&Image::_sprite>("_sprite")
        .Field<&Image::_cornerRadius>("_cornerRadius")
        .Field<&Image::_depth>("_depth");
}

}  // namespace engine
