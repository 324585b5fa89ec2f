// Wobble engine — position, rotation, scale and the parent/child hierarchy of a scene object.
#pragma once

#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Every scene object has exactly one Transform, made with the object. Axes: +x right, +y up,
/// +z forward. World position, rotation, scale and matrix are cached: a local change marks the
/// transform and its subtree dirty, and a world value is recomputed on read only when dirty (by
/// the same arithmetic as walking the parent chain, so cached and fresh values are identical).
/// A frame thus computes each object's world values at most once however often they are read.
/// Reads are main-thread only, like every other use of scene objects.
class Transform final : public Component {
public:
    Transform* Parent() const { return _parent; }
    std::span<Transform* const> Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* Child(std::size_t index) const { return _children[index]; }
    /// Re-parents; by default the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;
    /// Makes room for `more` children beyond the room the list has, so that many can join later
    /// (objects that will be re-parented here during play) without the list growing then.
    void MakeRoomForChildren(std::size_t more) { _children.reserve(_children.capacity() + more); }
    Transform& Root();

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    /// Local rotation as Euler angles in degrees (x, then y, then z applied as z·x·y order of the
    /// usual engine: yaw around y, pitch around x, roll around z).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    glm::vec3 Right() const;    ///< world +x of this transform
    glm::vec3 Up() const;       ///< world +y
    glm::vec3 Forward() const;  ///< world +z

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    /// Set by every change of this transform or of an ancestor; systems that mirror transforms
    /// (physics) clear it after they have synced.
    bool HasChanged() const { return _hasChanged; }
    void ClearChanged() { _hasChanged = false; }

    static void Reflect(TypeBuilder<Transform>& type);

private:
    friend class SceneObject;
    friend class Engine;

    void MarkChanged();
    void MarkMoved();
    void DetachFromParent();
    /// Brings the cached world position, rotation and scale up to date (parents first).
    void UpdateWorld() const;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    bool _hasChanged = true;
    mutable bool _worldDirty = true;   ///< the three world values below are stale
    mutable bool _matrixDirty = true;  ///< the world matrix below is stale
    mutable glm::vec3 _worldPosition{0.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable glm::mat4 _worldMatrix{1.0f};
};

/// Euler angles (degrees) to a rotation: z first, then x, then y (roll, pitch, yaw).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);
/// The rotation whose +z looks along `forward` with +y as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

}  // namespace engine
