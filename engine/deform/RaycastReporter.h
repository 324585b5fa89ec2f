// Wobble engine — casts a ray from its object every frame and reports the surfaces it hits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Every frame (in its OnUpdate) casts a ray from its object and keeps the hits, nearest first,
/// in `Hits()`. In every frame with at least one hit it raises the on-ray-cast notification; in
/// the first frame without hits after frames with hits it raises the ray-cast-ended
/// notification, once. While disabled it casts nothing and raises nothing; it starts afresh when
/// enabled again (no ended notification for hits it had before it was disabled).
///
/// Notifications reach two kinds of subscribers, in this order: operations bound in the data
/// (`_onRaycastTargets[i]` with `_onRaycastOperations[i]`, invoked by name through the target's
/// reflected type) and C++ listeners. Either is skipped once its component is destroyed or being
/// destroyed. The hits are readable during the notification and until the next cast.
class RaycastReporter final : public Component {
public:
    using Listener = std::function<void(RaycastReporter&)>;
    using ListenerId = std::uint32_t;

    const std::vector<RaycastHit>& Hits() const { return _hits; }
    /// The last cast hit something.
    bool IsHitting() const { return _wasHitting; }

    /// Direction of the ray, in world space or (with UseLocalDirection) in the object's space.
    const glm::vec3& Direction() const { return _direction; }
    void SetDirection(const glm::vec3& direction) { _direction = direction; }
    float Length() const { return _length; }
    void SetLength(float length) { _length = length; }
    /// Layers the ray sees; the layer names in the data, when given, take its place at start.
    std::uint32_t LayerMask() const { return _mask; }
    void SetLayerMask(std::uint32_t mask);

    /// `listener` runs on every on-ray-cast notification while `subscriber` lives.
    ListenerId AddRaycastListener(Component& subscriber, Listener listener);
    /// `listener` runs on every ray-cast-ended notification while `subscriber` lives.
    ListenerId AddRaycastEndedListener(Component& subscriber, Listener listener);
    void RemoveListener(ListenerId id);
    void RemoveListeners(const Component& subscriber);

    /// Casts now and raises the notifications the result calls for; OnUpdate does this.
    void Cast();

    static void Reflect(TypeBuilder<RaycastReporter>& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Subscription {
        ListenerId id;
        Ref<Component> subscriber;
        Listener listener;
        bool ended;  ///< on ray-cast-ended, else on on-ray-cast
        bool removed;
    };

    void ResolveLayerMask();
    void CheckBindings(const std::vector<Ref<Component>>& targets,
                       const std::vector<std::string>& operations, const char* what) const;
    void Raise(bool ended);
    ListenerId Add(Component& subscriber, Listener listener, bool ended);

    // Data.
    glm::vec3 _originOffset{0.0f};  ///< start of the ray in the object's local space
    glm::vec3 _direction{0.0f, -1.0f, 0.0f};
    bool _useLocalDirection = false;
    float _length = 10.0f;
    int _layerMask = -1;  ///< all layers
    std::vector<std::string> _layerNames;
    std::string _tagFilter;  ///< when set, only hits on objects with this tag count
    bool _includeTriggers = false;
    std::vector<Ref<Component>> _onRaycastTargets;
    std::vector<std::string> _onRaycastOperations;
    std::vector<Ref<Component>> _onRaycastEndedTargets;
    std::vector<std::string> _onRaycastEndedOperations;

    // Run-time state.
    std::uint32_t _mask = 0xFFFFFFFFu;
    std::vector<RaycastHit> _hits;
    static constexpr std::size_t HIT_CAPACITY = 32;
    bool _wasHitting = false;
    int _hitCount = 0;
    std::vector<Subscription> _subscriptions;
    ListenerId _nextId = 1;
    int _raising = 0;
    bool _removedWhileRaising = false;
};

}  // namespace engine
