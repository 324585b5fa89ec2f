// Trigger and collision callbacks: timing, which pairs report, and contacts that end because a
// collider went away.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/physics/BulletHeap.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

using Events = std::vector<std::string>;

// Matches whole strings, so an entry for the same pair but another callback is not counted. The
// cast makes the signed result of std::count comparable with the unsigned literals in the
// expectations.
std::size_t CountOf(const Events& events, const std::string& text) {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), text));
}

// The tests place overlapping or separated shapes, attach recorders, and read what a step returns:
// strings of the form "Listener.Callback(Other)", in the order the callbacks ran. Comparing the
// whole list pins the order and rules out extra calls, while CountOf pins just the number of one
// call. An object without a recorder adds no lines, so many expected lists show one side of a
// pair.
class ContactCallbacks : public PhysicsTest {};

// Moves the mover by hand between steps and compares the full event list of each step. Going from
// -0.5 to 0.9 passes through the zone's centre, but the shapes overlap at both ends, so the step
// reports a stay and no second enter.
TEST_F(ContactCallbacks, TriggerEnterStayAndExitComeInTheStepsTheShapesStartAndStopOverlapping) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, /*trigger=*/true);
    Record(zone);
    SceneObject& mover = Sphere("Mover", {-3, 0, 0});
    // The zone has no body, so this one is what makes the pair report at all.
    Body(mover, /*kinematic=*/true);
    Record(mover);

    // Spheres of radius 0.5 overlap while their centres are less than 1 apart. Gaps of 5 and
    // 1 cm lie inside Bullet's contact-breaking distance and must not count as touching.
    const Events none{};
    // The step that begins a contact also reports its first stay, so it yields four events. Both
    // enters come before either stay, and in both phases the zone is told before the mover.
    const Events enter{"Zone.TriggerEnter(Mover)", "Mover.TriggerEnter(Zone)",
                       "Zone.TriggerStay(Mover)", "Mover.TriggerStay(Zone)"};
    const Events stay{"Zone.TriggerStay(Mover)", "Mover.TriggerStay(Zone)"};
    // The ending step carries no stay. At x = 1.01 the shapes are 1 cm apart, and the exits are
    // the whole list.
    const Events exit{"Zone.TriggerExit(Mover)", "Mover.TriggerExit(Zone)"};
    // The rows run in order and each depends on the contact state the one before it left. The last
    // row enters again after 1.5, which shows that an ended pair can start afresh. The rows hold
    // references, so the lists above must outlive the table.
    const struct {
        float x;
        const Events& expected;
    } steps[] = {{-1.05f, none}, {-1.01f, none}, {-0.9f, enter}, {-0.5f, stay},
                 {0.9f, stay},   {1.01f, exit},  {1.5f, none},   {0.0f, enter}};
    for (const auto& step : steps) {
        // The position is written before the step, and that same step must already judge the
        // overlap at the new place.
        mover.GetTransform().SetPosition({step.x, 0, 0});
        EXPECT_EQ(Step(), step.expected) << "mover at x = " << step.x;
    }
}

// The spheres always overlap, with centres 0.5 apart and radii adding up to 1, so silence can come
// only from the pair rule. A trigger pair reports when either side has a body of either kind. A
// solid pair needs a body that is not kinematic, which is why two kinematic solids stay silent.
TEST_F(ContactCallbacks, OnlyPairsWithABodyReportAndSolidPairsNeedANonKinematicOne) {
    // None means that no RigidBody is added; the case names call such a collider static.
    enum BodyKind { None, Kinematic, Dynamic };
    const struct {
        const char* name;
        bool triggerA;
        BodyKind bodyA;
        bool triggerB;
        BodyKind bodyB;
        const char* expected;  // callback A receives at the first step, or "" for none
    } cases[] = {
        {"static solid, static solid", false, None, false, None, ""},
        {"static trigger, static solid", true, None, false, None, ""},
        {"static trigger, kinematic solid", true, None, false, Kinematic, "TriggerEnter"},
        {"static trigger, kinematic trigger", true, None, true, Kinematic, "TriggerEnter"},
        {"kinematic trigger, static trigger", true, Kinematic, true, None, "TriggerEnter"},
        {"static solid, kinematic solid", false, None, false, Kinematic, ""},
        {"kinematic solid, kinematic solid", false, Kinematic, false, Kinematic, ""},
        {"static solid, dynamic solid", false, None, false, Dynamic, "CollisionEnter"},
        {"dynamic trigger, static solid", true, Dynamic, false, None, "TriggerEnter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case puts A and B in the same two places, so spheres left over from the previous
        // case would overlap the new ones and could add events.
        engine.DestroyAllNow();
        SceneObject& a = Sphere("A", {0, 0, 0}, 0.5f, c.triggerA);
        SceneObject& b = Sphere("B", {0.5f, 0, 0}, 0.5f, c.triggerB);
        if (c.bodyA != None) Body(a, c.bodyA == Kinematic);
        if (c.bodyB != None) Body(b, c.bodyB == Kinematic);
        // Only A listens, so an empty list means that A heard nothing.
        Record(a);
        const Events events = Step();
        if (std::string(c.expected).empty()) {
            // The streamed message is evaluated only when the expectation fails, and then the list
            // has a first element to print.
            EXPECT_TRUE(events.empty()) << events.front();
        } else {
            // Checks the enter alone; the stay that comes in the same step is left out of the
            // table.
            EXPECT_EQ(CountOf(events, std::string("A.") + c.expected + "(B)"), 1u);
        }
    }
}

// Follows one solid contact from landing through rest to departure. The ground's top is at y = 0
// and the ball's lowest point starts at 0.6 - 0.5 = 0.1 above it, so the contact has to be reached
// by falling.
TEST_F(ContactCallbacks, ABodyRestingOnTheGroundReportsContactsUntilItLeaves) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = Sphere("Ball", {0, 0.6f, 0});
    RigidBody& body = Body(ball, /*kinematic=*/false);
    body.SetUseGravity(true);
    ContactRecorder& recorder = Record(ball);

    Events events;
    // Bounds the wait, so a contact that never comes fails the assertion below instead of looping
    // for ever. Free fall covers the gap of 0.1 in about seven steps of 0.02 s. The loop stops at
    // the landing step, so events still holds that step's list.
    int steps = 0;
    while (CountOf(events, "Ball.CollisionEnter(Ground)") == 0 && steps++ < 50) events = Step();
    ASSERT_EQ(CountOf(events, "Ball.CollisionEnter(Ground)"), 1u);
    EXPECT_EQ(CountOf(events, "Ball.CollisionStay(Ground)"), 1u);
    // Stops the test here if there are no contacts, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(recorder.lastContacts.empty());
    // Refers into the recorder's own list, which later callbacks may change, so the checks on it
    // come before the next step.
    const ContactPoint& contact = recorder.lastContacts.front();
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "the normal points from the ground to the ball";
    EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
    // Zero means just touching and negative means sunk in; a positive gap must not be reported as
    // a contact.
    EXPECT_LE(contact.separation, 0.0f);
    // The contact is told from the listener's side: "this" is the ball's collider, since the
    // recorder sits on the ball.
    EXPECT_EQ(contact.thisCollider, ball.GetComponent<Collider>());
    EXPECT_LT(recorder.lastRelativeVelocity.y, 0.0f) << "the ground approaches the falling ball";

    // Comparing the whole list forbids a contact that flickers: an end followed by a new enter
    // while the ball lies still would show up here.
    for (int i = 0; i < 10; ++i) {
        events = Step();
        EXPECT_EQ(events, (Events{"Ball.CollisionStay(Ground)"})) << "resting, step " << i;
    }

    // Lifts the ball clear in one jump. The end comes at the next step and carries no contact
    // points, and the step after that is silent.
    ball.GetTransform().SetPosition({0, 5, 0});
    EXPECT_EQ(Step(), (Events{"Ball.CollisionEnd(Ground)"}));
    EXPECT_TRUE(recorder.lastContacts.empty());
    EXPECT_TRUE(Step().empty());
}

// Looks at the collision from the side that has no body of its own, the ground. The ball's centre
// is at 0.45 with radius 0.5, so it starts 0.05 deep in the ground and the first step already has
// a contact.
TEST_F(ContactCallbacks, ACollisionCarriesTheOtherObjectAndItsBody) {
    SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = Sphere("Ball", {0, 0.45f, 0});
    RigidBody& body = Body(ball, false);
    // Frozen, the ball is not pushed out of the ground, yet it is still a non-kinematic body,
    // which a solid pair needs in order to report.
    body.SetConstraints(RigidBodyConstraints::FreezeAll);
    // These start as null so that a callback that never runs fails the comparisons after the step.
    Collider* seenByGround = nullptr;
    RigidBody* bodySeenByGround = nullptr;
    SceneObject* objectSeenByGround = nullptr;
    struct Probe : Component {
        std::function<void(const Collision&)> seen;
        // Calling an empty std::function throws, so seen must be set before the first step that
        // can bring a contact.
        void OnCollisionStay(const Collision& c) override { seen(c); }
    };
    RegisterType<Probe>("ContactCallbacksProbe");
    // The lambda captures the test's locals by reference, so it may run only while this test body
    // does.
    ground.AddComponent<Probe>()->seen = [&](const Collision& c) {
        seenByGround = &c.GetCollider();
        bodySeenByGround = c.GetRigidBody();
        objectSeenByGround = &c.Object();
        // A failed ASSERT here leaves just the lambda, not the test. It keeps GetContact(0) from
        // being read when there are no points.
        ASSERT_GT(c.ContactCount(), 0u);
        EXPECT_NEAR(c.GetContact(0).normal.y, -1.0f, 1e-3f) << "from the ball to the ground";
    };
    Step();
    EXPECT_EQ(seenByGround, ball.GetComponent<Collider>());
    EXPECT_EQ(bodySeenByGround, &body);
    EXPECT_EQ(objectSeenByGround, &ball);
}

// The ways a collider can go away: two remove just the collider and leave its object's other
// components live, the other two take the whole object out.
enum class Removal { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };

// Whichever way the collider goes, the zone must hear exactly one exit. The mover hears its own
// exit only when its recorder outlives the collider as a live, active component.
TEST_F(ContactCallbacks, ACollidersContactEndsOnceWhenItGoesAwayMidContact) {
    const struct {
        const char* name;
        Removal removal;
        bool moverHearsExit;  // the mover's own recorder is still live and active
    } cases[] = {
        {"collider disabled", Removal::DisableCollider, true},
        {"object deactivated", Removal::DeactivateObject, false},
        {"object destroyed", Removal::DestroyObject, false},
        {"collider destroyed", Removal::DestroyCollider, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyAllNow();
        SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
        Record(zone);
        SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
        Body(mover, true);
        Record(mover);
        // The contact must have begun before the removal, or there would be no exit to look for.
        ASSERT_EQ(CountOf(Step(), "Zone.TriggerEnter(Mover)"), 1u);

        auto* collider = mover.GetComponent<SphereCollider>();
        switch (c.removal) {
            case Removal::DisableCollider:
                collider->SetEnabled(false);
                break;
            case Removal::DeactivateObject:
                mover.SetActive(false);
                break;
            case Removal::DestroyObject:
                engine.Destroy(mover);
                break;
            case Removal::DestroyCollider:
                engine.Destroy(*collider);
                break;
        }
        Events all;
        // Four steps are gathered into one list, so the test fixes how often the exit comes and
        // not in which step. That matters because Destroy takes effect later in the frame than a
        // switch such as SetEnabled.
        for (int i = 0; i < 4; ++i) {
            const Events events = Step();
            all.insert(all.end(), events.begin(), events.end());
        }
        EXPECT_EQ(CountOf(all, "Zone.TriggerExit(Mover)"), 1u);
        EXPECT_EQ(CountOf(all, "Mover.TriggerExit(Zone)"), c.moverHearsExit ? 1u : 0u);
        EXPECT_EQ(CountOf(all, "Zone.TriggerEnter(Mover)"), 0u);
        // A mover whose recorder is still live must not hear another stay either, in the exit step
        // or after it.
        EXPECT_EQ(CountOf(all, "Mover.TriggerStay(Zone)"), 0u);
        // Nothing follows the exit.
        const auto exitAt = std::find(all.begin(), all.end(), "Zone.TriggerExit(Mover)");
        // Entries from the zone's exit onwards may only be exits, which leaves room for the
        // mover's own exit after it. If the zone's exit is missing, the loop does not run and the
        // count above has already failed.
        for (auto it = exitAt; it != all.end(); ++it)
            EXPECT_TRUE(it->find("Exit") != std::string::npos) << *it;
    }
}

// The shapes never move, so the exit and the new enter come from the enabled flag alone. The mover
// has no recorder, so the lists hold the zone's lines only.
TEST_F(ContactCallbacks, ADisabledColliderEntersAgainWhenItIsEnabled) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    Body(mover, true);
    Step();
    auto* collider = mover.GetComponent<SphereCollider>();
    collider->SetEnabled(false);
    EXPECT_EQ(Step(), (Events{"Zone.TriggerExit(Mover)"}));
    EXPECT_TRUE(Step().empty());
    collider->SetEnabled(true);
    // Enabling starts a fresh contact with an enter and a stay, not a stay that resumes the old
    // one.
    EXPECT_EQ(Step(), (Events{"Zone.TriggerEnter(Mover)", "Zone.TriggerStay(Mover)"}));
}

// A normal first step would give four events. Here the mover's enter and both stays are dropped,
// because the mover is already marked for destruction when their turn comes.
TEST_F(ContactCallbacks, DestroyingTheOtherObjectInACallbackSilencesItsComponentsAtOnce) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    ContactRecorder& zoneRecorder = Record(zone);
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    Body(mover, true);
    Record(mover);
    // The handler runs for the exit too, so the test on the name keeps it from asking for the
    // destruction a second time.
    zoneRecorder.onEvent = [&](const std::string& what, Collider& other) {
        if (what == "TriggerEnter") engine.Destroy(other.Owner());
    };
    // Once the zone's enter handler has marked the mover for destruction, the mover hears
    // nothing and the contact goes no further: the zone's exit comes when the mover goes.
    EXPECT_EQ(Step(), (Events{"Zone.TriggerEnter(Mover)", "Zone.TriggerExit(Mover)"}));
    EXPECT_TRUE(Step().empty());
}

// Each row names the callback in which the zone destroys itself. In the enter rows the mover has
// not been told yet, so it hears neither a beginning nor an end. In the stay rows both enters are
// already out, so the mover gets its exit or end while its own stay is dropped.
TEST_F(ContactCallbacks, AComponentMayDestroyItsOwnObjectInItsOwnCallback) {
    // The zone is told first; the mover hears an end only if it heard the beginning.
    const struct {
        const char* callback;
        bool trigger;
        Events frame;  ///< the frame in which the zone destroys itself, destruction pass included
    } cases[] = {
        {"TriggerEnter", true, {"Zone.TriggerEnter(Mover)"}},
        {"TriggerStay",
         true,
         {"Zone.TriggerEnter(Mover)", "Mover.TriggerEnter(Zone)", "Zone.TriggerStay(Mover)",
          "Mover.TriggerExit(Zone)"}},
        {"CollisionEnter", false, {"Zone.CollisionEnter(Mover)"}},
        {"CollisionStay",
         false,
         {"Zone.CollisionEnter(Mover)", "Mover.CollisionEnter(Zone)", "Zone.CollisionStay(Mover)",
          "Mover.CollisionEnd(Zone)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callback);
        SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, c.trigger);
        ContactRecorder& zoneRecorder = Record(zone);
        SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
        Body(mover, /*kinematic=*/c.trigger);  // a solid pair needs a dynamic body
        Record(mover);
        // Watches the zone without using the plain reference, which must not be touched once the
        // object is gone.
        Ref<SceneObject> zoneRef(zone);
        const std::string callback = c.callback;
        // The recorder reaches the engine and its owner through itself, so the destruction is
        // asked for from inside the very component whose callback is running.
        zoneRecorder.onEvent = [&zoneRecorder, callback](const std::string& what, Collider&) {
            if (what == callback) zoneRecorder.GetEngine().Destroy(zoneRecorder.Owner());
        };
        EXPECT_EQ(Step(), c.frame);
        EXPECT_FALSE(zoneRef);
        EXPECT_TRUE(Step().empty());
        // The zone has removed itself but the mover has not. The extra step lets its destruction
        // finish before the next case puts a new mover in the same place.
        engine.Destroy(mover);
        Step();
    }
}

// When both ends of a contact go in the same frame, neither recorder is left to hear an exit.
TEST_F(ContactCallbacks, DestroyingBothObjectsRaisesNothing) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    Body(mover, true);
    Record(mover);
    // Begins the contact; without it the absence of exits below would prove nothing.
    Step();
    SceneObject& level = Object("Level");
    zone.GetTransform().SetParent(&level.GetTransform());
    mover.GetTransform().SetParent(&level.GetTransform());
    // Destroying the common parent takes both objects in a single call, so neither goes in an
    // earlier frame than the other.
    engine.Destroy(level);
    // Drops what the first step recorded, so the counts below cover just the frame in which the
    // objects go.
    journal.clear();
    engine.Tick(STEP);
    EXPECT_EQ(CountOf(journal, "Zone.TriggerExit(Mover)"), 0u);
    EXPECT_EQ(CountOf(journal, "Mover.TriggerExit(Zone)"), 0u);
    EXPECT_TRUE(Step().empty());
}

// The pair keeps overlapping while its kind changes. The step after a switch reports the end of
// the old kind first, then the enter and the stay of the new one.
TEST_F(ContactCallbacks, SwitchingBetweenTriggerAndSolidEndsOneKindAndStartsTheOther) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Record(zone);
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    // A dynamic body held in place: it makes solid pairs report and is not pushed away.
    Body(mover, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    auto* box = zone.GetComponent<BoxCollider>();

    EXPECT_EQ(Step(), (Events{"Zone.TriggerEnter(Mover)", "Zone.TriggerStay(Mover)"}));
    // Takes effect at the next step, which is why two opposite switches in a row further down
    // leave no trace.
    box->SetTrigger(false);
    EXPECT_EQ(Step(), (Events{"Zone.TriggerExit(Mover)", "Zone.CollisionEnter(Mover)",
                              "Zone.CollisionStay(Mover)"}));
    EXPECT_EQ(Step(), (Events{"Zone.CollisionStay(Mover)"}));
    box->SetTrigger(true);
    box->SetTrigger(false);  // switched back before any step: nothing changes
    EXPECT_EQ(Step(), (Events{"Zone.CollisionStay(Mover)"}));
    box->SetTrigger(true);
    EXPECT_EQ(Step(), (Events{"Zone.CollisionEnd(Mover)", "Zone.TriggerEnter(Mover)",
                              "Zone.TriggerStay(Mover)"}));
}

// Checks two things over three rounds: the order of the callbacks, and that a full round of two
// switches and two steps takes no new memory from the system once the first round is over.
TEST_F(ContactCallbacks, ABodysColliderSwitchedBackAndForthReportsEachKindAndAllocatesNoMore) {
    // A body frozen on every axis whose one collider flips between trigger and solid, as an
    // enemy does when the jelly's weight passes its own: each switch re-makes its Bullet objects.
    SceneObject& enemy = Sphere("Enemy", {0, 0, 0}, 0.5f, true);
    Record(enemy);
    Body(enemy, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    SceneObject& jelly = Sphere("Jelly", {0.6f, 0, 0});
    Body(jelly, true);
    auto* collider = enemy.GetComponent<SphereCollider>();
    physics->ReserveContacts(8);

    EXPECT_EQ(Step(), (Events{"Enemy.TriggerEnter(Jelly)", "Enemy.TriggerStay(Jelly)"}));
    // Holds the counter as it stood at the end of the previous round. Round 0 has nothing to
    // compare with, so it only sets the value.
    std::uint64_t systemAllocations = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        collider->SetTrigger(false);
        EXPECT_EQ(Step(), (Events{"Enemy.TriggerExit(Jelly)", "Enemy.CollisionEnter(Jelly)",
                                  "Enemy.CollisionStay(Jelly)"}));
        collider->SetTrigger(true);
        EXPECT_EQ(Step(), (Events{"Enemy.CollisionEnd(Jelly)", "Enemy.TriggerEnter(Jelly)",
                                  "Enemy.TriggerStay(Jelly)"}));
        // The first round may still size things; later ones re-use what it left.
        if (round > 0) {
            // Compares a running total, so equality means that not one system allocation was made
            // during the whole round.
            EXPECT_EQ(BulletHeap::Read().systemAllocations, systemAllocations);
        }
        systemAllocations = BulletHeap::Read().systemAllocations;
    }
}

// The crate takes part in a solid pair and a trigger pair at once. Each must give one call per
// step, however many triangles or points lie behind it.
TEST_F(ContactCallbacks, EachPairIsReportedOncePerStepHoweverManyPointsItHas) {
    // A box lying flat on a triangle strip touches many triangles at several points each.
    SceneObject& track = Object("Track");
    auto* mesh = track.AddComponent<MeshCollider>();
    std::vector<glm::vec3> centre;
    // Eleven points from z = -1.25 to 1.25, 0.25 apart, so the crate, which spans -0.5 to 0.5,
    // lies across several segments.
    for (int i = -5; i <= 5; ++i) centre.push_back({0, 0, 0.25f * static_cast<float>(i)});
    mesh->SetStrip(centre, 4.0f);
    // With a half height of 0.5, a centre at 0.49 sinks the crate 0.01 into the strip at y = 0.
    SceneObject& crate = Box("Crate", {0, 0.49f, 0}, {1, 1, 1});
    Body(crate, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    ContactRecorder& recorder = Record(crate);
    // And a trigger wide enough to hold the crate: a second pair, of the other kind.
    Box("Zone", {0, 0.5f, 0}, {3, 3, 3}, true);

    for (int i = 0; i < 3; ++i) {
        const Events events = Step();
        EXPECT_EQ(CountOf(events, "Crate.CollisionStay(Track)"), 1u);
        EXPECT_EQ(CountOf(events, "Crate.TriggerStay(Zone)"), 1u);
        // The first step has an enter and a stay for both pairs, four in all; later steps have
        // just the two stays.
        EXPECT_EQ(events.size(), i == 0 ? 4u : 2u);
    }
    // Shows that the single call did gather several points, so the counts above are not trivially
    // one.
    EXPECT_GT(recorder.lastContacts.size(), 1u);
}

// Two of the zone's three recorders are enabled, hence two enters on its side.
TEST_F(ContactCallbacks, EveryActiveComponentOfBothObjectsHearsTheContact) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    Record(zone);
    Record(zone).SetEnabled(false);
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    Body(mover, true);
    Record(mover);
    const Events events = Step();
    EXPECT_EQ(CountOf(events, "Zone.TriggerEnter(Mover)"), 2u);
    EXPECT_EQ(CountOf(events, "Mover.TriggerEnter(Zone)"), 1u);
}

// The event names the collider's own object, Hand, and not the Player above it. The hand has no
// body itself, so the pair reports only because the parent's body counts for it.
TEST_F(ContactCallbacks, AColliderBelowABodyReportsAsPartOfIt) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    SceneObject& player = Object("Player", {0.5f, 0, 0});
    Body(player, true);
    SceneObject& child = Sphere("Hand", {0.5f, 0, 0});
    // The hand has to keep its world position of 0.5 here: at 1 the spheres would no longer
    // overlap.
    child.GetTransform().SetParent(&player.GetTransform());
    EXPECT_EQ(Step(), (Events{"Zone.TriggerEnter(Hand)", "Zone.TriggerStay(Hand)"}));
}

TEST_F(ContactCallbacks, TheBodyAboveAMovingColliderIsFoundAgainWhenTheHierarchyOrTheBodiesChange) {
    // The hand moves every step, so each step asks which body it belongs to; the answer must
    // follow every change that decides it, however many steps it was the same before.
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    SceneObject& player = Object("Player", {0.5f, 0, 0});
    RigidBody& body = Body(player, true);
    SceneObject& other = Object("Other", {0.5f, 0, 0});
    RigidBody& otherBody = Body(other, true);
    SceneObject& hand = Sphere("Hand", {0.5f, 0, 0});
    hand.GetTransform().SetParent(&player.GetTransform());
    // The rows run in order on the same objects, so each expected list depends on the changes
    // before it. Destroying the other's body still gives a stay, because the body lasts until the
    // end of that frame; the exit follows in the next row.
    const struct {
        const char* name;
        std::function<void()> change;
        Events expected;
    } steps[] = {
        {"under the player", [] {}, {"Zone.TriggerEnter(Hand)", "Zone.TriggerStay(Hand)"}},
        {"still under it", [] {}, {"Zone.TriggerStay(Hand)"}},
        {"the player's body disabled", [&] { body.SetEnabled(false); }, {"Zone.TriggerExit(Hand)"}},
        {"still disabled", [] {}, {}},
        {"enabled again",
         [&] { body.SetEnabled(true); },
         {"Zone.TriggerEnter(Hand)", "Zone.TriggerStay(Hand)"}},
        {"moved to the top",
         [&] { hand.GetTransform().SetParent(nullptr); },
         {"Zone.TriggerExit(Hand)"}},
        {"under the other",
         [&] { hand.GetTransform().SetParent(&other.GetTransform()); },
         {"Zone.TriggerEnter(Hand)", "Zone.TriggerStay(Hand)"}},
        {"the other's body destroyed",
         [&] { engine.Destroy(otherBody); },
         {"Zone.TriggerStay(Hand)"}},
        {"gone after that frame", [] {}, {"Zone.TriggerExit(Hand)"}},
        {"a body added to the other",
         [&] { Body(other, true); },
         {"Zone.TriggerEnter(Hand)", "Zone.TriggerStay(Hand)"}},
    };
    // Goes down by 0.01 per row, from 0.49 to 0.40, so the hand moves in every step but never
    // leaves the zone. Enters and exits therefore come from the body changes alone.
    float x = 0.5f;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        x -= 0.01f;
        hand.GetTransform().SetPosition({x, 0, 0});
        EXPECT_EQ(Step(), step.expected);
    }
}

// The centres are 1.2 apart. Radii of 0.5 + 0.5 = 1.0 do not reach, 0.5 + 0.8 = 1.3 do, and with
// the scale at one half 0.5 + 0.4 = 0.9 fall short again.
TEST_F(ContactCallbacks, ACapsuleRadiusChangeTakesEffectAtTheNextStep) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    SceneObject& jelly = Object("Jelly", {1.2f, 0, 0});
    auto* capsule = jelly.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    Body(jelly, true);
    EXPECT_TRUE(Step().empty());
    capsule->SetRadius(0.8f);
    EXPECT_EQ(CountOf(Step(), "Zone.TriggerEnter(Jelly)"), 1u);
    jelly.GetTransform().SetLocalScale(glm::vec3(0.5f));  // radius 0.4 now
    EXPECT_EQ(CountOf(Step(), "Zone.TriggerExit(Jelly)"), 1u);
}

TEST_F(ContactCallbacks, AShrinkingBodyKeepsItsContactUntilTheShapesPartAndThenEndsItOnce) {
    // A solid resized every step has its shape refitted and its contacts found afresh; that
    // must not read as the contact ending while the shapes still overlap.
    SceneObject& drum = Sphere("Drum", {0, 0, 0}, 0.5f);
    // The jelly is kinematic, so the drum must have the non-kinematic body that a solid pair
    // needs; freezing it keeps the distance fixed.
    Body(drum, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    Record(drum);
    SceneObject& jelly = Sphere("Jelly", {0.95f, 0, 0}, 0.5f);
    Body(jelly, true);
    EXPECT_EQ(CountOf(Step(), "Drum.CollisionEnter(Jelly)"), 1u);
    // The radii add up to 0.5 + 0.5 × scale against a distance of 0.95: touching above 0.9.
    for (float scale = 0.995f; scale > 0.905f; scale -= 0.005f) {
        jelly.GetTransform().SetLocalScale(glm::vec3(scale));
        const std::vector<std::string> calls = Step();
        EXPECT_EQ(CountOf(calls, "Drum.CollisionStay(Jelly)"), 1u) << "scale " << scale;
        EXPECT_EQ(CountOf(calls, "Drum.CollisionEnd(Jelly)"), 0u) << "scale " << scale;
        EXPECT_EQ(CountOf(calls, "Drum.CollisionEnter(Jelly)"), 0u) << "scale " << scale;
    }
    // The radii now add up to 0.94, a gap of 0.01. That is still inside Bullet's contact-breaking
    // distance, so the end must come from the shapes themselves and not from Bullet dropping the
    // contact.
    jelly.GetTransform().SetLocalScale(glm::vec3(0.88f));
    EXPECT_EQ(CountOf(Step(), "Drum.CollisionEnd(Jelly)"), 1u) << "apart: the contact ends";
    EXPECT_TRUE(Step().empty());
}

/// Hears nothing: a component that leaves every contact callback to Component.
class Bystander : public Component {};
/// Hears through the callbacks it inherits.
class InheritedRecorder : public ContactRecorder {};

// A pair whose components leave the callbacks alone is not even counted as touching. The later
// listener overrides nothing in its own class, so callbacks inherited from a base class must be
// recognised as well.
TEST_F(ContactCallbacks, ATriggerPairNobodyHearsIsLeftOutUntilAListenerComesAndThenEnters) {
    RegisterType<Bystander>("Bystander");
    RegisterType<InheritedRecorder>("InheritedRecorder");
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, /*trigger=*/true);
    zone.AddComponent<Bystander>();
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    Body(mover, /*kinematic=*/false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Step().empty());
        // The spheres overlap all the while, so zero shows that the pair was left out and not
        // merely that its calls went unheard.
        EXPECT_EQ(physics->LastStepStats().touchingPairs, 0);
    }
    // A listener that arrives while the shapes overlap hears the contact begin.
    zone.AddComponent<InheritedRecorder>();
    EXPECT_EQ(Step(), (Events{"Zone.TriggerEnter(Mover)", "Zone.TriggerStay(Mover)"}));
    EXPECT_EQ(physics->LastStepStats().touchingPairs, 1);
    EXPECT_EQ(Step(), (Events{"Zone.TriggerStay(Mover)"}));
}

}  // namespace
}  // namespace engine::testing
