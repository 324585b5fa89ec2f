// Wobble engine — the short form of objects placed along a spline: one entry for a row across
// the road, a repeat along it, or both. Internal to engine/data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/SceneSource.h"
#include "engine/data/JsonDocument.h"

namespace engine::data_detail {

/// The most objects one short-form entry may stand for: far more than a road holds, few enough
/// that a hostile count cannot exhaust memory.
inline constexpr std::size_t MAX_ALONG_COPIES = 1000;

/// One object the entry stands for, in the order the copies are made: by distance, then by
/// offset in the order written.
struct AlongCopy {
    float distance = 0.0f;
    glm::vec2 offset{0.0f};
    std::string distancePointer;  ///< where the distance was written (`at` or `from`)
    std::string offsetPointer;    ///< where the offset was written
};

/// The `"along"` value of an entry: the spline's local id and the copies it asks for.
struct AlongForm {
    std::string spline;
    std::string splinePointer;
    std::vector<AlongCopy> copies;
    /// The number the first copy's name ends in; the others count on from it. Unset (-1): the
    /// copies of a row or repeat are numbered from 1 and a single copy keeps the entry's name.
    long long numberFrom = -1;
};

/// Reads `{"spline": ID, "at": D | "from": A, "to": B, "every": N, "offset": X | "offsets": [...],
/// "numberFrom": K}` written at `pointer` of `file`. An offset is a number (sideways) or `[x, y]`
/// (sideways, up). On a fault fills `error` with the pointer of the bad value and what was
/// expected.
bool ReadAlong(const Json& along, const std::string& file, const std::string& pointer,
               AlongForm& out, LoadError& error);

}  // namespace engine::data_detail
