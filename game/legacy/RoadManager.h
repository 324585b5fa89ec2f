// Wobble — a marker component of road-builder scenes; it has no behaviour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

class RoadManager final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<RoadManager>& /*type*/) {}
};
