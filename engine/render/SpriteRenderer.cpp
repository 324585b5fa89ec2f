// Wobble engine — a flat, tinted image in the world.
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
    type.Base<Renderer>()
        .Field<&SpriteRenderer::_sprite>("_sprite")
        .Field<&SpriteRenderer::_color>("_color")
        .Field<&SpriteRenderer::_size>("_size");
}

}  // namespace engine
