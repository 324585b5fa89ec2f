// Wobble engine — the base of all behaviour attached to scene objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class TypeInfo;
struct Time;
class Collider;
class Collision;

/// A component lives on one scene object and receives the lifecycle hooks of the frame. Hooks
/// run only while the component is enabled and its object is active in the hierarchy, except
/// OnCreate and OnDestroy.
///
/// Order on creation (an object created active, or first activated): OnCreate, then OnEnable.
/// OnStart runs once, in the start phase of the frame after creation (or of the same frame for
/// components created during that phase), before the component's first OnUpdate.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;
    /// The reflected type; every component made through the engine has one.
    const TypeInfo& Type() const { return *_type; }
    /// The type's registered name, for log lines that name the class.
    const std::string& TypeName() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy (and not destroyed).
    bool IsActiveAndEnabled() const;
    /// Destroy was called on this component or its object; it goes away at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Resumable routines owned by this component. They stop when the component or its object is
    // destroyed, or when the object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed invocation of a reflected operation by name, on game time.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics callbacks, raised after the physics step on the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionEnd(const Collision& /*collision*/) {}

private:
    friend class Engine;
    friend class SceneObject;

    // The defaults of the three per-frame hooks run only for a type that does not override
    // them: they tell the engine, which stops calling that hook on the components of this type
    // (most components use none of them, and a frame would otherwise call every one three
    // times). They are private so that an override cannot call them: a derived type may still
    // override them, and one that called Component's version would lose the hook.
    virtual void OnUpdate() { DropFrameHook(FrameHook::Update); }
    virtual void OnLateUpdate() { DropFrameHook(FrameHook::LateUpdate); }
    virtual void OnPhysicsStep() { DropFrameHook(FrameHook::PhysicsStep); }

    enum FrameHook : std::uint8_t { Update = 1, LateUpdate = 2, PhysicsStep = 4 };
    void DropFrameHook(FrameHook hook);

    // The flags first: they fill the padding after Object's own, which keeps every component
    // a word smaller (a level has thousands).
    bool _enabled = true;
    bool _created = false;        ///< OnCreate has run
    bool _started = false;        ///< OnStart has run
    bool _enabledCalled = false;  ///< OnEnable ran without a matching OnDisable
    bool _destroying = false;
    bool _queuedForStart = false;
    SceneObject* _owner = nullptr;
    const TypeInfo* _type = nullptr;
};

}  // namespace engine
