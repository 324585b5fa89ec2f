// Wobble engine — an axis-aligned bounding box.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// Centre and full size, as renderers report them.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Extents() const { return size * 0.5f; }
    glm::vec3 Min() const { return center - Extents(); }
    glm::vec3 Max() const { return center + Extents(); }
    bool Contains(const glm::vec3& point) const;
    bool operator==(const Bounds&) const = default;

    /// The axis-aligned box around this box carried by `matrix` (its eight corners).
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
