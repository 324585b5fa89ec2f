// Wobble engine — casts a ray from its object every frame and reports the surfaces it hits.
#include "engine/deform/RaycastReporter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Casts a ray once per update, filters the hits and turns the result into notifications for bound
// operations and C++ listeners. OnStart settles the layer mask and checks the bindings, then Cast
// fills the hit list, compares it with the remembered hitting state and calls Raise for the
// matching kind. Listeners may add or remove subscriptions while Raise walks the list, so removal
// just marks entries during a notification and the outermost Raise erases them afterwards.
void RaycastReporter::SetLayerMask(std::uint32_t mask) {
    _mask = mask;
    // Kept in step because ResolveLayerMask starts again from this field in OnStart.
    _layerMask = static_cast<int>(mask);
}

RaycastReporter::ListenerId RaycastReporter::AddRaycastListener(Component& subscriber,
                                                                Listener listener) {
    return Add(subscriber, std::move(listener), false);
}

RaycastReporter::ListenerId RaycastReporter::AddRaycastEndedListener(Component& subscriber,
                                                                     Listener listener) {
    return Add(subscriber, std::move(listener), true);
}

RaycastReporter::ListenerId RaycastReporter::Add(Component& subscriber, Listener listener,
                                                 bool ended) {
    // Both kinds of listener draw from one counter, so an id alone is enough for RemoveListener.
    const ListenerId id = _nextId++;
    _subscriptions.push_back({id, Ref<Component>(subscriber), std::move(listener), ended, false});
    return id;
}

void RaycastReporter::RemoveListener(ListenerId id) {
    for (Subscription& s : _subscriptions)
        if (s.id == id) s.removed = true;
    _removedWhileRaising = true;
    // Erasing during a notification would shift the entries under the index Raise is using, so
    // marked ones then wait for the end of it. An unknown id marks nothing.
    if (_raising == 0)
        std::erase_if(_subscriptions, [](const Subscription& s) { return s.removed; });
}

void RaycastReporter::RemoveListeners(const Component& subscriber) {
    // Matches by component id and drops both kinds of subscription at once.
    for (Subscription& s : _subscriptions)
        if (s.subscriber.Id() == subscriber.Id()) s.removed = true;
    _removedWhileRaising = true;
    if (_raising == 0)
        std::erase_if(_subscriptions, [](const Subscription& s) { return s.removed; });
}

void RaycastReporter::OnStart() {
    // Room for every surface a ray meets on a track, so casting in a frame never grows it.
    _hits.reserve(HIT_CAPACITY);
    ResolveLayerMask();
    // The checks only log; Raise skips the unusable bindings by itself.
    CheckBindings(_onRaycastTargets, _onRaycastOperations, "_onRaycast");
    CheckBindings(_onRaycastEndedTargets, _onRaycastEndedOperations, "_onRaycastEnded");
}

void RaycastReporter::ResolveLayerMask() {
    // The signed field is taken bit for bit, so its default of -1 becomes a mask with every bit
    // set. This value stands when there are no names or no layer table.
    _mask = static_cast<std::uint32_t>(_layerMask);
    if (_layerNames.empty()) return;
    const LayerTable* layers = Services::Get<LayerTable>();
    if (!layers) {
        Log::Warning("RaycastReporter: no layer table to resolve the layer names of " +
                     Owner().Path() + "; using _layerMask");
        return;
    }
    // Names replace the field rather than add to it. An unknown name contributes nothing, so if
    // none resolves the mask stays 0.
    std::uint32_t mask = 0;
    for (const std::string& name : _layerNames) {
        const int layer = layers->NameToLayer(name);
        if (layer < 0)
            Log::Warning("RaycastReporter: " + Owner().Path() + " names an unknown layer \"" +
                         name + "\"");
        else
            mask |= LayerBit(layer);
    }
    _mask = mask;
}

void RaycastReporter::CheckBindings(const std::vector<Ref<Component>>& targets,
                                    const std::vector<std::string>& operations,
                                    const char* what) const {
    if (targets.size() != operations.size())
        Log::Warning(std::string("RaycastReporter: ") + Owner().Path() + " has " +
                     std::to_string(targets.size()) + " " + what + " targets but " +
                     std::to_string(operations.size()) + " operations; the extra ones are unused");
    // Targets and operations pair up by index: with 3 targets and 2 operations, the first two
    // pairs are checked and the third target is ignored.
    const std::size_t count = std::min(targets.size(), operations.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Component* target = targets[i].Get();
        if (target && !target->Type().FindOperation(operations[i]))
            Log::Warning(std::string("RaycastReporter: ") + target->TypeName() +
                         " has no operation \"" + operations[i] + "\" (" + what + " of " +
                         Owner().Path() + ")");
    }
}

void RaycastReporter::OnUpdate() {
    Cast();
}

void RaycastReporter::OnDisable() {
    _hits.clear();
    // Cleared without raising anything, so the first empty cast after enabling isn't taken for the
    // end of a hit.
    _wasHitting = false;
}

void RaycastReporter::Cast() {
    PhysicsSystem* physics = PhysicsSystem::Find(GetEngine());
    // Without physics the previous hits and hitting state stay as they were.
    if (!physics) return;
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.TransformPoint(_originOffset);
    const glm::vec3 direction =
        _useLocalDirection ? transform.TransformDirection(_direction) : _direction;
    physics->RaycastAll(origin, direction, _length, _mask, _hits,
                        _includeTriggers ? TriggerQuery::Collide : TriggerQuery::Ignore, &Owner());
    // Filtering comes before the hit test below, so a ray that meets only objects with other tags
    // counts as a miss and can end a hit. Erasing keeps the remaining hits in order.
    if (!_tagFilter.empty())
        std::erase_if(_hits, [&](const RaycastHit& h) {
            return !h.collider->Owner().CompareTag(_tagFilter);
        });
    _hitCount = static_cast<int>(_hits.size());
    // With 2, 1, 0 and 0 hits in four successive casts, this raises the hit notification twice,
    // then the ended one once, then nothing.
    if (!_hits.empty()) {
        _wasHitting = true;
        Raise(false);
    } else if (_wasHitting) {
        // Changed before Raise so that listeners asking IsHitting() already get the new answer.
        _wasHitting = false;
        Raise(true);
    }
}

void RaycastReporter::Raise(bool ended) {
    // A counter rather than a flag, because a listener may call Cast and so enter Raise again.
    ++_raising;
    const auto& targets = ended ? _onRaycastEndedTargets : _onRaycastTargets;
    const auto& operations = ended ? _onRaycastEndedOperations : _onRaycastOperations;
    const std::size_t bindings = std::min(targets.size(), operations.size());
    for (std::size_t i = 0; i < bindings; ++i) {
        Component* target = targets[i].Get();
        // Looked up afresh for each binding, since an earlier operation may have destroyed this
        // target.
        if (!target || target->IsDestroying()) continue;
        if (const OperationInfo* op = target->Type().FindOperation(operations[i]))
            op->invoke(*target);
    }
    // Listeners added by a listener wait for the next notification.
    const std::size_t count = _subscriptions.size();
    // Walks by index because a push_back from a listener can invalidate iterators and references.
    for (std::size_t i = 0; i < count; ++i) {
        // Testing the mark here keeps a listener from running once an earlier one in the same pass
        // has removed it.
        if (_subscriptions[i].removed || _subscriptions[i].ended != ended) continue;
        Component* subscriber = _subscriptions[i].subscriber.Get();
        if (!subscriber || subscriber->IsDestroying()) continue;
        // Copied: the listener may add subscriptions, which can move the vector.
        Listener listener = _subscriptions[i].listener;
        listener(*this);
    }
    // A nested call takes the counter from 2 to 1 and leaves the marked entries alone; the outer
    // one reaches 0 and erases them.
    if (--_raising == 0 && _removedWhileRaising) {
        std::erase_if(_subscriptions, [](const Subscription& s) { return s.removed; });
        _removedWhileRaising = false;
    }
}

void RaycastReporter::Reflect(TypeBuilder<RaycastReporter>& type) {
    type.Field<&RaycastReporter::_originOffset>("_originOffset")
        .Field<&RaycastReporter::_direction>("_direction")
        .Field<&RaycastReporter::_useLocalDirection>("_useLocalDirection")
        .Field<&RaycastReporter::_length>("_length")
        .Field<&RaycastReporter::_layerMask>("_layerMask")
        .Field<&RaycastReporter::_layerNames>("_layerNames")
        .Field<&RaycastReporter::_tagFilter>("_tagFilter")
        .Field<&RaycastReporter::_includeTriggers>("_includeTriggers")
        .Field<&RaycastReporter::_onRaycastTargets>("_onRaycastTargets")
        .Field<&RaycastReporter::_onRaycastOperations>("_onRaycastOperations")
        .Field<&RaycastReporter::_onRaycastEndedTargets>("_onRaycastEndedTargets")
        .Field<&RaycastReporter::_onRaycastEndedOperations>("_onRaycastEndedOperations")
        .State<&RaycastReporter::_wasHitting>("_wasHitting")
        .State<&RaycastReporter::_hitCount>("_hitCount");
}

}  // namespace engine
