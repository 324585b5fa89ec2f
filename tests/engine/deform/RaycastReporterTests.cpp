// The ray-cast reporter: when its two notifications come, what they carry, who receives them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/data/LayerTable.h"
#include "engine/deform/DeformTypes.h"
#include "engine/deform/RaycastReporter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::testing {
namespace {

/// Counts the operations the reporter's data bindings call.
class Surfaces : public Component {
public:
    int entered = 0;
    int exited = 0;
    void EnterRay() { ++entered; }
    void ExitRay() { ++exited; }
    static void Reflect(TypeBuilder<Surfaces>& type) {
        type.Operation<&Surfaces::EnterRay>("EnterRay").Operation<&Surfaces::ExitRay>("ExitRay");
    }
};

// Sets up two flat surfaces, Good at z = 0 on layer 8 and Bad at z = 4 on layer 9, with a jelly
// one unit above them that carries the reporter. The surfaces are 2 deep, so Good covers z from -1
// to 1 and Bad from 3 to 5, with a gap between them. Tests move the jelly along z and compare the
// notifications collected in seen.
class RaycastReporterTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.02f;

    RaycastReporterTest() : _layersService(&layers) {
        RegisterPhysicsTypes();
        RegisterDeformTypes();
        RegisterType<Surfaces>("Surfaces");
        EXPECT_TRUE(layers.Define(8, "Positive"));
        EXPECT_TRUE(layers.Define(9, "Negative"));
        engine.AddSystem(std::make_unique<PhysicsSystem>());
        Surface("Good", {0, 0, 0}, 8);
        Surface("Bad", {0, 0, 4}, 9);
        jelly = &engine.CreateObject("Jelly");
        // The starting place is beyond the edge of Good, so a test begins with no hits.
        jelly->GetTransform().SetPosition({0, 1, -4});
        // The jelly's own collider sits at the ray's origin; the reporter never sees it.
        jelly->AddComponent<BoxCollider>();
        listener = jelly->AddComponent<Surfaces>();
        reporter = jelly->AddComponent<RaycastReporter>();
        reporter->SetLength(3.0f);
        // Records the name of the nearest surface. The "?" keeps a notification without hits
        // visible in the comparison, where front() on an empty list would be undefined.
        reporter->AddRaycastListener(*listener, [this](RaycastReporter& r) {
            seen.push_back(r.Hits().empty() ? "?" : r.Hits().front().collider->Owner().Name());
        });
        // The hits are already cleared when the ended notification comes, so a listener cannot
        // read from it which surface was left.
        reporter->AddRaycastEndedListener(*listener, [this](RaycastReporter& r) {
            EXPECT_TRUE(r.Hits().empty());
            seen.push_back("ended");
        });
    }

    void Surface(const std::string& name, const glm::vec3& position, int layer) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    }

    /// Puts the jelly at z and runs a frame (its physics step syncs the move before the cast).
    std::vector<std::string> FrameAt(float z) {
        // Clearing first means the result holds the notifications of this one frame.
        seen.clear();
        jelly->GetTransform().SetPosition({0, 1, z});
        engine.Tick(FRAME);
        return seen;
    }

    // The table comes before the service entry that points to it, and both come before the engine,
    // so the engine is destroyed while the layer names can still be looked up.
    LayerTable layers;
    ScopedService<LayerTable> _layersService;
    Engine engine;
    SceneObject* jelly = nullptr;
    Surfaces* listener = nullptr;
    RaycastReporter* reporter = nullptr;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

// The steps cover the changes of state. At -4 nothing was hit before, so no end is reported; 0 and
// 0.5 both report Good, since hits are reported again in each frame. At 2 the jelly is over the
// gap and the end comes once, so 2.5 is silent. Going from 4 straight to 0 changes Bad to Good
// without an end, because neither frame was without hits.
TEST_F(RaycastReporterTest, ReportsEveryFrameWithHitsAndTheEndOnceWhenTheyStop) {
    const struct {
        float z;
        Seen expected;
    } frames[] = {
        {-4, {}},   {0, {"Good"}}, {0.5f, {"Good"}}, {2, {"ended"}},
        {2.5f, {}}, {4, {"Bad"}},  {0, {"Good"}},    {-3, {"ended"}},
    };
    for (const auto& f : frames) EXPECT_EQ(FrameAt(f.z), f.expected) << "jelly at z = " << f.z;
}

TEST_F(RaycastReporterTest, LayerNamesInTheDataSelectTheSurfacesItSees) {
    SceneObject& o = engine.CreateObject("Picky");
    auto* picky = o.AddComponent<RaycastReporter>();
    const TypeInfo& type = picky->Type();
    // The field is reached through reflection, as the loader would reach it. The address is
    // untyped, so the cast must name the field's exact type. The name has to be in place before
    // the first tick, which turns the names into the mask.
    auto* names =
        static_cast<std::vector<std::string>*>(type.FindField("_layerNames")->address(*picky));
    names->push_back("Negative");
    engine.Tick(FRAME);  // starts it: the names become the mask
    EXPECT_EQ(picky->LayerMask(), LayerBit(9));
    o.GetTransform().SetPosition({0, 1, 0});
    engine.Tick(FRAME);
    // Picky is now above Good, which lies on layer 8 and so outside its mask.
    EXPECT_TRUE(picky->Hits().empty());
    o.GetTransform().SetPosition({0, 1, 4});
    engine.Tick(FRAME);
    ASSERT_EQ(picky->Hits().size(), 1u);
    EXPECT_EQ(picky->Hits().front().collider->Owner().Name(), "Bad");
}

TEST_F(RaycastReporterTest, HitsAreNearestFirst) {
    Surface("Lower", {0, -1, 0}, 8);
    FrameAt(0);
    // From y = 1 a length of 5 reaches down to y = -4, well past Lower at y = -1.
    reporter->SetLength(5.0f);
    FrameAt(0);
    ASSERT_EQ(reporter->Hits().size(), 2u);
    EXPECT_EQ(reporter->Hits()[0].collider->Owner().Name(), "Good");
    EXPECT_EQ(reporter->Hits()[1].collider->Owner().Name(), "Lower");
    EXPECT_LT(reporter->Hits()[0].distance, reporter->Hits()[1].distance);
}

TEST_F(RaycastReporterTest, DisabledItCastsAndRaisesNothing) {
    FrameAt(0);
    // The reporter is disabled while it has hits, so moving off the surface is the very change
    // that would otherwise raise the ended notification.
    reporter->SetEnabled(false);
    EXPECT_TRUE(FrameAt(-3).empty()) << "no ended notification from a disabled reporter";
    EXPECT_TRUE(FrameAt(0).empty());
    reporter->SetEnabled(true);
    // Once enabled again it reports in the next frame, and the end that follows belongs to these
    // new hits.
    EXPECT_EQ(FrameAt(0), (Seen{"Good"}));
    EXPECT_EQ(FrameAt(-3), (Seen{"ended"}));
}

TEST_F(RaycastReporterTest, DataBindingsCallTheTargetsOperationsByName) {
    const TypeInfo& type = reporter->Type();
    auto field = [&](const char* name) { return type.FindField(name)->address(*reporter); };
    // Targets and operations are two parallel lists: entry i of one is called with the name at
    // entry i of the other, so both get one entry here.
    static_cast<std::vector<Ref<Component>>*>(field("_onRaycastTargets"))->push_back(listener);
    static_cast<std::vector<std::string>*>(field("_onRaycastOperations"))->push_back("EnterRay");
    static_cast<std::vector<Ref<Component>>*>(field("_onRaycastEndedTargets"))->push_back(listener);
    static_cast<std::vector<std::string>*>(field("_onRaycastEndedOperations"))
        ->push_back("ExitRay");
    FrameAt(0);
    FrameAt(0);
    FrameAt(-3);
    FrameAt(-3);
    // Two frames over Good call EnterRay twice, and the two frames away from it call ExitRay once.
    EXPECT_EQ(listener->entered, 2);
    EXPECT_EQ(listener->exited, 1);
}

TEST_F(RaycastReporterTest, AnUnknownOperationIsReportedAtStartAndSkipped) {
    SceneObject& o = engine.CreateObject("Other");
    o.GetTransform().SetPosition({0, 1, 0});
    auto* other = o.AddComponent<RaycastReporter>();
    const TypeInfo& type = other->Type();
    static_cast<std::vector<Ref<Component>>*>(type.FindField("_onRaycastTargets")->address(*other))
        ->push_back(listener);
    static_cast<std::vector<std::string>*>(type.FindField("_onRaycastOperations")->address(*other))
        ->push_back("Explode");
    // The capture has to exist before the first tick, because the name is checked when the
    // component starts.
    ScopedLogCapture log;
    engine.Tick(FRAME);
    engine.Tick(FRAME);
    // Two ticks and one message show that the fault is not logged again in each frame.
    EXPECT_EQ(
        log.Count("RaycastReporter: Surfaces has no operation \"Explode\" (_onRaycast of Other)"),
        1u);
    // The bad binding does not stop the cast itself: Other still sees Good below it.
    EXPECT_EQ(other->Hits().size(), 1u);
}

TEST_F(RaycastReporterTest, ListenersOfDestroyedOrRemovedSubscribersAreNotCalled) {
    SceneObject& watcher = engine.CreateObject("Watcher");
    auto* subscriber = watcher.AddComponent<Surfaces>();
    int calls = 0;
    const auto id = reporter->AddRaycastListener(*subscriber, [&](RaycastReporter&) { ++calls; });
    FrameAt(0);
    EXPECT_EQ(calls, 1);
    engine.Destroy(watcher);
    FrameAt(0);  // destroyed at the end of the frame, but already marked during it
    FrameAt(0);
    EXPECT_EQ(calls, 1);
    // Removing a listener whose subscriber is already gone must be accepted.
    reporter->RemoveListener(id);

    // A listener that removes itself while the notification runs.
    RaycastReporter::ListenerId self = 0;
    int selfCalls = 0;
    // The id is known only after the call returns, so the lambda captures self by reference; a
    // copy would hold the 0 from before.
    self = reporter->AddRaycastListener(*listener, [&](RaycastReporter& r) {
        ++selfCalls;
        r.RemoveListener(self);
    });
    FrameAt(0);
    FrameAt(0);
    EXPECT_EQ(selfCalls, 1);
    // The fixture's own listener ran exactly once in the last frame, so a removal during the
    // notification neither skips nor repeats the others.
    EXPECT_EQ(seen, (Seen{"Good"})) << "the other listener still runs";
}

TEST_F(RaycastReporterTest, ATagFilterKeepsOnlyHitsOnTaggedObjects) {
    const TypeInfo& type = reporter->Type();
    *static_cast<std::string*>(type.FindField("_tagFilter")->address(*reporter)) = "Track";
    // No surface has the tag yet, so the hit on Good is dropped and neither notification is
    // raised.
    EXPECT_TRUE(FrameAt(0).empty());
    engine.FindObject("Good")->SetTag("Track");
    // The tag was set after the reporter had started, so it is compared at each cast and not
    // stored at the start.
    EXPECT_EQ(FrameAt(0), (Seen{"Good"}));
}

}  // namespace
}  // namespace engine::testing
