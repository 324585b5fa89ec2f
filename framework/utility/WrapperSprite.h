// Wobble framework — a list of sprites set in the data, for other components to read.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::framework::utility {

class WrapperSprite : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<WrapperSprite>& type) {
        type.Field<&WrapperSprite::Sprites>("Sprites");
    }

    std::vector<std::string> Sprites;  ///< sprite names
};

}  // namespace tz::vesk::framework::utility
