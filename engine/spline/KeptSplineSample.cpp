// Wobble engine — a spline's sample at one fraction, kept while nothing it depends on changes.
#include "engine/spline/KeptSplineSample.h"

#include <bit>

#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"

namespace engine {

void KeptSplineSample::Update(const Spline& spline, float fraction) {
    const std::uint64_t revision = spline.Revision();  // rebuilds a stale curve first
    const auto fractionBits = std::bit_cast<std::uint32_t>(fraction);
    if (spline.Id() == _spline && revision == _revision && fractionBits == _fractionBits) return;
    _sample = spline.Evaluate(fraction);
    _rotation = LookRotation(_sample.tangent, _sample.up);
    _spline = spline.Id();
    _revision = revision;
    _fractionBits = fractionBits;
}

}  // namespace engine
