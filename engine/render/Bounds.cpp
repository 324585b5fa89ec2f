// Wobble engine — an axis-aligned bounding box.
#include "engine/render/Bounds.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Tests points against an axis-aligned box, faces included, and computes the box that encloses it
// after a matrix is applied. Both work from the stored centre and size.
bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 lo = Min();
    const glm::vec3 hi = Max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
           point.y <= hi.y && point.z <= hi.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    const glm::vec3 e = Extents();
    glm::vec3 lo(0.0f);
    glm::vec3 hi(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the sign on one axis: 5 is binary 101, giving +x, -y, +z.
        const glm::vec3 offset((corner & 1) ? e.x : -e.x, (corner & 2) ? e.y : -e.y,
                               (corner & 4) ? e.z : -e.z);
        const glm::vec3 p = glm::vec3(matrix * glm::vec4(center + offset, 1.0f));
        // The first corner seeds both limits; starting from zero would stretch the box to the
        // origin.
        lo = corner == 0 ? p : glm::min(lo, p);
        hi = corner == 0 ? p : glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace engine
