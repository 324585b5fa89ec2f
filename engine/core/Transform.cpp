/*
 * Keeps a tree of transforms in which local position, rotation and scale are the stored truth and
 * world values are caches worked out on demand. Setters write the local fields and then mark the
 * whole subtree; world setters first convert through the parent and end in the same fields. World
 * getters refresh the ancestors before the node itself. For each cache, a clean node therefore has
 * only clean ancestors, which lets a refresh stop at the first clean one.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

/// The same bits, not merely equal: 0 and -0 (or two NaNs) give different results downstream.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace

namespace {

constexpr float kDegrees = 57.29577951308232f;

// Brings a finite angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just below 0 can round to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    // EulerFromQuat depends on this order.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // The inverse of QuatFromEuler: R = Ry · Rx · Rz, read from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // In this order the third column's y is minus the sine of the pitch. Rounding can push it just
    // past 1, where asin would return NaN, hence the clamp.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Close to 90 degrees of pitch its cosine nears zero, and both atan2 calls would read mostly
    // rounding noise. The limit is met at about 89.2 degrees.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(x * kDegrees), WrapDegrees(y * kDegrees), WrapDegrees(z * kDegrees)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    // Too short to give a direction, so the result is the identity; the constructor takes w first.
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = forward / length;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward is parallel to up: any perpendicular will do, pick one that is stable.
        x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // z and x are perpendicular unit vectors, so y has unit length too and the three columns form
    // a right-handed rotation matrix.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    // A cycle would make the walks up and down the tree endless. The refusal comes before anything
    // is changed.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Transform: cannot parent '" + Owner().Name() + "' under its own descendant");
        return;
    }
    // Read while the old parent is still attached; after the detach these getters would answer for
    // a root.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);

    if (keepWorld) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            const glm::vec3 parentScale = parent->LossyScale();
            // Division undoes the parent's scale on each axis: a world scale of 6 under a parent
            // of 2 gives 3. An axis the parent flattens to 0 cannot be recovered and becomes 0.
            _localScale = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f};
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // Needed without keepWorld too: the local values then stay as they are, and the world values
    // change with the parent.
    MarkChanged();
    ++Owner().GetEngine()._hierarchyRevision;
    Owner().GetEngine().RefreshActivation(Owner());
}

// The local values are left alone and from here on read as world values; SetParent rewrites them
// afterwards when the place is to be kept.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    MarkChanged();  // its world values no longer come from the old parent
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this node, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(_localPosition, p)) return MarkMoved();
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    const glm::quat normalized = glm::normalize(r);
    // Compared after normalising, because that is what is stored: setting w = 2, x = y = z = 0
    // over an identity rotation counts as no change.
    if (SameBits(_localRotation, normalized)) return MarkMoved();
    _localRotation = normalized;
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(_localScale, s)) return MarkMoved();
    _localScale = s;
    MarkChanged();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuat(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    if (_parent) {
        _parent->UpdateWorld();
        // TransformPoint goes up the chain through the local values instead of using the combined
        // world scale, so the position stays right under a turned, unevenly scaled parent.
        _worldPosition = _parent->TransformPoint(_localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        // Scales multiply axis by axis and ignore rotation. Under a parent scaled (2, 1, 1), a
        // child turned 90 degrees about z still reports 2 on x, though its own y axis is the
        // stretched one.
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

glm::vec3 Transform::Position() const {
    UpdateWorld();
    return _worldPosition;
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    // The parent's inverse yields the local value, and SetLocalPosition does the comparing and
    // marking.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    // Both local values come from the parent alone, so they are worked out first and the
    // subtree is marked once: a spline follower places an object with many children this way
    // several times a frame.
    const glm::vec3 position = _parent ? _parent->InverseTransformPoint(world) : world;
    const glm::quat local =
        glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
    // Both parts must be unchanged to skip the marking; one changed part makes the cached world
    // values of the subtree stale.
    if (SameBits(_localPosition, position) && SameBits(_localRotation, local)) return MarkMoved();
    _localPosition = position;
    _localRotation = local;
    MarkChanged();
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}

glm::mat4 Transform::LocalToWorld() const {
    // The matrix has its own flag, so reading a position builds no matrix, and building a matrix
    // leaves the other world values unrefreshed.
    if (_matrixDirty) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                                glm::mat4_cast(_localRotation) *
                                glm::scale(glm::mat4(1.0f), _localScale);
        _worldMatrix = _parent ? _parent->LocalToWorld() * local : local;
        _matrixDirty = false;
    }
    return _worldMatrix;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotation, then translation, the same order as the matrix in LocalToWorld; the
    // parent then does the same to the result.
    const glm::vec3 inParent = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes the outermost ancestor first and this node last. With local position 1, scale 2 and
    // no rotation or parent, world x 5 gives (5 - 1) / 2 = 2. An axis with scale 0 gives 0 instead
    // of a division by zero.
    const glm::vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    return {_localScale.x != 0.0f ? unrotated.x / _localScale.x : 0.0f,
            _localScale.y != 0.0f ? unrotated.y / _localScale.y : 0.0f,
            _localScale.z != 0.0f ? unrotated.z / _localScale.z : 0.0f};
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    // Neither scale nor position applies, so the vector keeps its length.
    return Rotation() * local;
}

void Transform::MarkChanged() {
    _hasChanged = true;
    _worldDirty = true;
    _matrixDirty = true;
    // Goes on even into children that are already dirty: stopping there would skip _hasChanged,
    // which may have been reset since.
    for (Transform* child : _children) child->MarkChanged();
}

void Transform::MarkMoved() {
    // A set to the value already held (many components set their scale or place every frame):
    // the cached world values stay right, but the move is still reported, so whoever polls
    // HasChanged (the physics sync) sees what it saw before.
    _hasChanged = true;
    for (Transform* child : _children) child->MarkMoved();
}

// Registers named, text-valued readers for the type. Each casts the component to Transform without
// a check, so they may only be given transforms. The text is made anew on every call, and reading
// a world property may refresh the caches.
void Transform::Reflect(TypeBuilder<Transform>& type) {
    auto& self = type;
    self.Property(
            "position",
            [](const Component& c) { return ToText(static_cast<const Transform&>(c).Position()); })
        .Property("localPosition",
                  [](const Component& c) {
                      return ToText(static_cast<const Transform&>(c).LocalPosition());
                  })
        .Property(
            "rotation",
            [](const Component& c) { return ToText(static_cast<const Transform&>(c).Rotation()); })
        .Property("localRotation",
                  [](const Component& c) {
                      return ToText(static_cast<const Transform&>(c).LocalRotation());
                  })
        .Property("eulerAngles",
                  [](const Component& c) {
                      return ToText(static_cast<const Transform&>(c).EulerAngles());
                  })
        .Property("localEulerAngles",
                  [](const Component& c) {
                      return ToText(static_cast<const Transform&>(c).LocalEulerAngles());
                  })
        .Property("localScale",
                  [](const Component& c) {
                      return ToText(static_cast<const Transform&>(c).LocalScale());
                  })
        .Property("lossyScale", [](const Component& c) {
            return ToText(static_cast<const Transform&>(c).LossyScale());
        });
}

}  // namespace engine
