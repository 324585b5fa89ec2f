// Wobble engine — a world position set again and again.
#include "engine/core/KeptWorldPosition.h"

#include <cstring>

namespace engine {
namespace {

// Compares bytes rather than values, so 0.0f and -0.0f count as different, while a NaN matches
// itself when its bits are the same.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool KeptWorldPosition::SameAncestors(const Transform& transform) const {
    std::size_t k = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent(), ++k) {
        // Leaves before reading past the kept entries when the chain has grown longer.
        if (k == _depth) return false;
        const LocalValues& kept = _ancestors[k];
        if (!SameBits(t->LocalPosition(), kept.position) ||
            !SameBits(t->LocalRotation(), kept.rotation) || !SameBits(t->LocalScale(), kept.scale))
            return false;
    }
    // A chain that has become shorter fails here: with three ancestors kept and two walked, k ends
    // at 2.
    return k == _depth;
}

void KeptWorldPosition::Set(Transform& transform, const glm::vec3& world) {
    if (_known && SameBits(world, _world) && SameBits(transform.LocalPosition(), _local) &&
        SameAncestors(transform)) {
        transform.SetLocalPosition(_local);
        return;
    }
    transform.SetPosition(world);
    _known = true;
    _depth = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) {
        if (_depth == MAX_ANCESTORS) {
            // A seventh ancestor has no room, so the partial record is marked unusable and the
            // next call sets in full.
            _known = false;
            break;
        }
        _ancestors[_depth++] = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
    _world = world;
    _local = transform.LocalPosition();
}

}  // namespace engine
