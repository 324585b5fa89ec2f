// Wobble — a growth or melt strip laid along the level spline: drawn and collided as a ribbon
// that follows the road's curve.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/Spline.h"

/// Before the first frame it samples `_spline` from `_from` to `_to` (world units along it)
/// every `_spacing` units, `_offset` to the side and `_lift` above, and writes the centre line
/// into the Spline on its own object (which the ribbon renderer draws `_width` wide) and a flat
/// ribbon of `_width` into the MeshCollider on its own object, with its sides along the level
/// spline's right vector at every sample. The object's layer ("Positive" or "Negative") is what
/// the jelly's ray reads. The object itself may sit anywhere: points are stored in its local
/// space.
class SplineStrip : public engine::Component {
public:
    /// Lays the strip now (again after the fields changed).
    void Build();

    static void Reflect(engine::TypeBuilder<SplineStrip>& type);

protected:
    void OnStart() override { Build(); }

private:
    engine::Ref<engine::Spline> _spline;  ///< the level spline the strip follows
    float _from = 0.0f;                   ///< world units along the spline
    float _to = 10.0f;
    float _offset = 0.0f;  ///< sideways, along the spline's right vector
    float _width = 4.0f;
    float _lift = 0.03f;  ///< above the road's surface
    float _spacing = 1.0f;
};
