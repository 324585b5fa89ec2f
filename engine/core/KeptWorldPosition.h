// Wobble engine — a world position set again and again, without the parent chain's inverse
// each time it is the same.
#pragma once

#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace engine {

/// Sets a transform's world position as `Transform::SetPosition` does, keeping the local position
/// that set worked out and the local values of every ancestor it was worked out through. A later
/// set of the same world position (bit for bit), while the transform's local position is still
/// the kept one and its ancestors have the kept local values (bit for bit, up to
/// `MAX_ANCESTORS`), writes the kept local position again: the inverse through the parents is a
/// function of those values only, so this is the result the full set would give, with the same
/// report of a move to whoever polls `HasChanged`. Anything else takes the full set. Nothing
/// about the transforms is stored but their values, so none can dangle.
class KeptWorldPosition {
public:
    /// Deeper chains always take the full set.
    static constexpr std::size_t MAX_ANCESTORS = 6;

    void Set(Transform& transform, const glm::vec3& world);

private:
    struct LocalValues {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    /// True when the ancestors of `transform` hold the kept values.
    bool SameAncestors(const Transform& transform) const;

    bool _known = false;
    std::size_t _depth = 0;  ///< ancestors kept
    std::array<LocalValues, MAX_ANCESTORS> _ancestors{};
    glm::vec3 _world{0.0f};
    glm::vec3 _local{0.0f};
};

}  // namespace engine
