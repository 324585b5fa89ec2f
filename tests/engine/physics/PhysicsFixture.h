// A small world for physics tests: an engine with its physics system, object builders and a
// component that writes every contact callback it receives into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"

namespace engine::testing {

// Turns each contact callback into a line of text. Trigger callbacks go straight to Note;
// collision callbacks pass through NoteCollision first, which also keeps their contact data.
class ContactRecorder : public Component {
public:
    // Static, so all recorders write into one list and the order between objects is preserved.
    // While it is null nothing is written, but onEvent is still called.
    static inline std::vector<std::string>* journal = nullptr;
    /// Called after every recorded callback, with the callback's name and the other collider.
    std::function<void(const std::string&, Collider&)> onEvent;
    // Holds the points of the latest collision callback only, so it is empty after one that
    // brought none.
    std::vector<ContactPoint> lastContacts;
    glm::vec3 lastRelativeVelocity{0.0f};

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionEnd(const Collision& c) override { NoteCollision("CollisionEnd", c); }

private:
    // Copies the contact data before calling Note, so an onEvent handler already sees the values
    // of the current callback.
    void NoteCollision(const std::string& what, const Collision& c) {
        lastContacts.assign(c.Contacts().begin(), c.Contacts().end());
        lastRelativeVelocity = c.RelativeVelocity();
        Note(what, c.GetCollider());
    }
    // Writes entries such as "Zone.TriggerEnter(Mover)", receiver first. Tests compare this text
    // exactly, so a change of format breaks them.
    void Note(const std::string& what, Collider& other) {
        if (journal)
            journal->push_back(Owner().Name() + "." + what + "(" + other.Owner().Name() + ")");
        if (onEvent) onEvent(what, other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Step's promise of one physics step per frame rests on this value.
    static constexpr float STEP = 0.02f;

    PhysicsTest() {
        RegisterPhysicsTypes();
        RegisterType<ContactRecorder>("ContactRecorder");
        physics = &engine.AddSystem(std::make_unique<PhysicsSystem>());
        ContactRecorder::journal = &journal;
    }
    // The static pointer would outlive the fixture. Members are destroyed in reverse order, the
    // journal before the engine, so it is cleared here, before either goes.
    ~PhysicsTest() override { ContactRecorder::journal = nullptr; }

    /// One frame of exactly one physics step; returns the callbacks it raised.
    std::vector<std::string> Step() {
        // Entries left from before this frame are dropped. The result is a copy, so a later Step
        // doesn't change it.
        journal.clear();
        engine.Tick(STEP);
        return journal;
    }

    SceneObject& Object(const std::string& name, const glm::vec3& position = {}) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }

    SceneObject& Sphere(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                        bool trigger = false) {
        SceneObject& o = Object(name, position);
        auto* sphere = o.AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(trigger);
        return o;
    }

    SceneObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                     bool trigger = false) {
        SceneObject& o = Object(name, position);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return o;
    }

    // Gravity is off unless a test asks for it, so bodies stay where they are placed.
    static RigidBody& Body(SceneObject& o, bool kinematic) {
        auto* body = o.AddComponent<RigidBody>();
        body->SetKinematic(kinematic);
        body->SetUseGravity(false);
        return *body;
    }

    // Each call adds another recorder, so an object recorded twice writes every callback twice.
    static ContactRecorder& Record(SceneObject& o) { return *o.AddComponent<ContactRecorder>(); }

    Engine engine;
    PhysicsSystem* physics = nullptr;
    std::vector<std::string> journal;
};

}  // namespace engine::testing
