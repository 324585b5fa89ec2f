/*
 * Pins down the order in which Engine::Tick does its work by letting systems, components and
 * routines append to one journal of strings, which is then compared with the expected sequence. A
 * test usually attaches its recorders, clears the journal to drop the creation hooks, ticks and
 * compares. Other tests cover starting, destruction at the end of the frame, time scaling and
 * fixed physics steps. The journal is declared before the engine so that it outlives the
 * components that write into it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/core/Recorder.h"

namespace engine::testing {
namespace {

constexpr float kFrame = 1.0f / 50.0f;  // exactly one physics step per frame

// Searching backwards from position 0 can only match at the start, so this is a prefix test: with
// "active", "active.OnUpdate" is dropped and "dormant.OnStart" stays.
Journal Without(const Journal& journal, std::string_view prefix) {
    Journal out;
    for (const auto& e : journal)
        if (e.rfind(prefix, 0) != 0) out.push_back(e);
    return out;
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Journal journal;
    Engine engine;
    engine.AddSystem(std::make_unique<RecorderSystem>(journal));
    AddRecorder(engine.CreateObject("A"), journal, "a");
    // Drops OnCreate and OnEnable, which ran while the recorder was being added.
    journal.clear();

    engine.Tick(kFrame);
    const Journal expected{"input",          "a.OnStart",  "a.OnPhysicsStep",
                           "physics",        "a.OnUpdate", "animation",
                           "a.OnLateUpdate", "render",     "endOfFrame"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    engine.Tick(kFrame);
    // The same sequence without OnStart, which belongs to a component's first frame only.
    const Journal second{"input",     "a.OnPhysicsStep", "physics", "a.OnUpdate",
                         "animation", "a.OnLateUpdate",  "render",  "endOfFrame"};
    EXPECT_EQ(journal, second);
}

// The wait and the text are taken by value, so the coroutine keeps its own copies after the call
// returns. The journal is a reference and must outlive the routine.
Routine Note(Journal& journal, auto wait, std::string what) {
    co_await wait;
    journal.push_back(std::move(what));
}

// Every phase writes into one journal: the systems' phases, the component hooks, each kind of
// routine wait, a delayed invocation and the destruction pass. Moving any phase of Engine::Tick
// changes this journal.
TEST(FrameOrder, RoutinesInvocationsAndTheDestructionPassHaveTheirPlaces) {
    Journal journal;
    Engine engine;
    engine.AddSystem(std::make_unique<RecorderSystem>(journal));
    auto& a = AddRecorder(engine.CreateObject("A"), journal, "a");
    SceneObject& victim = engine.CreateObject("V");
    auto& v = AddRecorder(victim, journal, "v");
    // Uses up the OnStart calls, so the journal below holds only what an ordinary frame does.
    engine.Tick(kFrame);
    journal.clear();

    // Started first yet expected last of the four: the kind of wait decides the place in the
    // frame, not the order of starting. Both timed waits last 0.01 s, less than the 0.02 s frame,
    // so they are due in this tick.
    a.StartRoutine(Note(journal, WaitEndOfFrame{}, "routine.endOfFrame"));
    a.StartRoutine(Note(journal, WaitFrames{1}, "routine.nextFrame"));
    a.StartRoutine(Note(journal, WaitSeconds{0.01f}, "routine.gameTime"));
    a.StartRoutine(Note(journal, WaitRealSeconds{0.01f}, "routine.realTime"));
    a.Invoke("Ping", 0.0f);
    v.Invoke("Ping", 0.0f);  // never arrives: its object is marked for destruction first
    // Only marks the object. It still gets its step, update and late update in this frame, and is
    // disabled and destroyed after rendering.
    engine.Destroy(victim);
    engine.Tick(kFrame);

    const Journal expected{
        "input",
        "a.OnPhysicsStep",
        "v.OnPhysicsStep",
        "physics",
        "a.OnUpdate",
        "v.OnUpdate",
        "routine.nextFrame",
        "routine.gameTime",
        "routine.realTime",
        "a.Ping",
        "animation",
        "a.OnLateUpdate",
        "v.OnLateUpdate",
        "render",
        "routine.endOfFrame",
        "v.OnDisable",
        "v.OnDestroy",
        "endOfFrame",
    };
    EXPECT_EQ(journal, expected);
}

TEST(FrameOrder, CreationHooksRunAtOnceForActiveObjectsAndOnFirstActivationOtherwise) {
    Journal journal;
    Engine engine;
    AddRecorder(engine.CreateObject("Active"), journal, "active");
    // No tick has run: adding a component to an active object calls both hooks before returning.
    EXPECT_EQ(journal, (Journal{"active.OnCreate", "active.OnEnable"}));

    journal.clear();
    SceneObject& dormant = engine.CreateObject("Dormant");
    dormant.SetActive(false);
    AddRecorder(dormant, journal, "dormant");
    EXPECT_TRUE(journal.empty());
    engine.Tick(kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dormant.OnStart"), 0);

    journal.clear();
    dormant.SetActive(true);
    EXPECT_EQ(journal, (Journal{"dormant.OnCreate", "dormant.OnEnable"}));
    engine.Tick(kFrame);
    // The journal was not cleared after activation, so entries 0 and 1 are OnCreate and OnEnable.
    // Filtering out the other object makes entry 2 the first thing the tick did to this one.
    EXPECT_EQ(Without(journal, "active")[2], "dormant.OnStart");
}

TEST(FrameOrder, ComponentsAddedDuringUpdateStartInTheNextFrame) {
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool spawned = false;
        void OnUpdate() override {
            // Without this guard each frame would add another recorder.
            if (spawned) return;
            spawned = true;
            AddRecorder(Owner(), *journal, "late");
        }
    };
    RegisterType<Spawner>("FrameOrderSpawner");
    Journal journal;
    Engine engine;
    auto* spawner = engine.CreateObject("S").AddComponent<Spawner>();
    // Set after the component is added but before the first tick, when OnUpdate first reads it.
    spawner->journal = &journal;
    engine.Tick(kFrame);
    // Created mid-update: created and enabled at once, but no frame hook before its start.
    EXPECT_EQ(journal, (Journal{"late.OnCreate", "late.OnEnable"}));
    journal.clear();
    engine.Tick(kFrame);
    // This engine has no recorder system, so no "input" entry comes before the start.
    EXPECT_EQ(journal.front(), "late.OnStart");
}

TEST(FrameOrder, DestructionHappensAtTheEndOfTheFrameAndRefsGoNull) {
    Journal journal;
    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    AddRecorder(parent, journal, "p");
    auto& childRecorder = AddRecorder(child, journal, "k");
    Ref<SceneObject> parentRef(parent);
    Ref<RecorderComponent> childRef(childRecorder);
    engine.Tick(kFrame);
    journal.clear();

    struct Killer : Component {
        Ref<SceneObject> victim;
        void OnUpdate() override {
            // Destroying from inside an update is allowed because the object goes only at the end
            // of the frame. After that the ref is null and the test skips the call.
            if (victim) GetEngine().Destroy(*victim);
        }
    };
    RegisterType<Killer>("FrameOrderKiller");
    engine.CreateObject("Killer").AddComponent<Killer>()->victim = parentRef;
    engine.Tick(kFrame);

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.FindObject("Parent"), nullptr);
    // Both still updated in the frame they were destroyed in, then went away together.
    const auto destroyAt = std::find(journal.begin(), journal.end(), "p.OnDisable");
    ASSERT_NE(destroyAt, journal.end());
    // The whole subtree is disabled, parent first, before anything in it is destroyed, so no
    // OnDestroy runs while a relative is still enabled.
    EXPECT_EQ(Journal(destroyAt, journal.end()),
              (Journal{"p.OnDisable", "k.OnDisable", "p.OnDestroy", "k.OnDestroy"}));
    // Searches only the part before the teardown; find returns destroyAt itself when nothing
    // matched.
    EXPECT_NE(std::find(journal.begin(), destroyAt, "k.OnLateUpdate"), destroyAt);
}

TEST(FrameOrder, DisabledComponentsGetNoFrameHooksAndStartWhenFirstEnabled) {
    Journal journal;
    Engine engine;
    auto& recorder = AddRecorder(engine.CreateObject("A"), journal, "a");
    // Disabled before its first tick, so OnStart is still owed and the tick below adds nothing to
    // the journal.
    recorder.SetEnabled(false);
    engine.Tick(kFrame);
    EXPECT_EQ(journal, (Journal{"a.OnCreate", "a.OnEnable", "a.OnDisable"}));
    journal.clear();
    recorder.SetEnabled(true);
    engine.Tick(kFrame);
    EXPECT_EQ(journal[0], "a.OnEnable");
    EXPECT_EQ(journal[1], "a.OnStart");
}

TEST(FrameOrder, TimeAdvancesScaledAndRealWithTheDeltaClamped) {
    Engine engine;
    engine.SetTimeScale(0.5f);
    engine.Tick(0.1f);
    engine.Tick(10.0f);  // a long stall is clamped to the maximum delta
    const Time& t = engine.GetTime();
    EXPECT_EQ(t.frameCount, 2);
    // The 10 s tick counts as a third of a second, and half of that in game time at scale 0.5.
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.5f / 3.0f);
    // Game time sums the scaled deltas: 0.1 * 0.5 = 0.05, then 1/3 * 0.5, about 0.217 in all. Real
    // time below is not clamped: 0.1 + 10 = 10.1.
    EXPECT_NEAR(t.time, 0.05 + 0.5 / 3.0, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup, 10.1, 1e-6);
}

TEST(FrameOrder, PhysicsStepsFollowScaledTimeInFixedSteps) {
    Journal journal;
    Engine engine;
    engine.AddSystem(std::make_unique<RecorderSystem>(journal));
    // The recorder system writes "physics" once per step, so counting the entries counts the
    // steps.
    auto steps = [&] { return std::count(journal.begin(), journal.end(), "physics"); };
    engine.Tick(0.05f);  // 2.5 steps: two now, the half carried over
    EXPECT_EQ(steps(), 2);
    engine.Tick(0.05f);
    // The half step carried over plus 2.5 new ones makes three, five in total.
    EXPECT_EQ(steps(), 5);
    engine.SetTimeScale(0.0f);
    engine.Tick(0.05f);
    // At scale 0 no game time is added, so no further step falls due.
    EXPECT_EQ(steps(), 5);
}

// Components that use only some of the per-frame hooks, among ones that use none: each keeps
// getting exactly its own hooks, in creation order, frame after frame, while others are
// destroyed and added around it.
struct Noter : Component {
    // Null until AddNoter fills it in, so a hook that notes anything must not run before that.
    Journal* journal = nullptr;
    std::string label;
    void Note(const char* hook) { journal->push_back(label + "." + hook); }
};
struct NoHooks : Noter {};
struct UpdateOnly : Noter {
    void OnUpdate() override { Note("OnUpdate"); }
};
struct LateOnly : Noter {
    void OnLateUpdate() override { Note("OnLateUpdate"); }
};
struct StepOnly : Noter {
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
};
struct UpdateAndStep : Noter {
    void OnUpdate() override { Note("OnUpdate"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
};

// The fields are filled only after AddComponent returns, and creation hooks run inside that call.
// Types used here may therefore note from frame hooks, but not from OnCreate or OnEnable.
template <class T>
T* AddNoter(SceneObject& object, Journal& journal, std::string label) {
    T* noter = object.AddComponent<T>();
    noter->journal = &journal;
    noter->label = std::move(label);
    return noter;
}

TEST(FrameOrder, EachComponentGetsTheFrameHooksItUsesAndNoOthers) {
    RegisterType<NoHooks>("FrameOrderNoHooks");
    RegisterType<UpdateOnly>("FrameOrderUpdateOnly");
    RegisterType<LateOnly>("FrameOrderLateOnly");
    RegisterType<StepOnly>("FrameOrderStepOnly");
    RegisterType<UpdateAndStep>("FrameOrderUpdateAndStep");
    Journal journal;
    Engine engine;
    SceneObject& object = engine.CreateObject("O");
    AddNoter<NoHooks>(object, journal, "none");
    AddNoter<UpdateOnly>(object, journal, "u");
    AddNoter<StepOnly>(object, journal, "s");
    UpdateAndStep* both = AddNoter<UpdateAndStep>(object, journal, "us");
    AddNoter<LateOnly>(object, journal, "l");
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        journal.clear();
        engine.Tick(kFrame);
        // Hooks are grouped by phase across components, and by creation order within a phase.
        // "none" never appears, and the first frame looks like the others because no type here
        // notes its start.
        EXPECT_EQ(journal, (Journal{"s.OnPhysicsStep", "us.OnPhysicsStep", "u.OnUpdate",
                                    "us.OnUpdate", "l.OnLateUpdate"}));
    }

    // Removes this one component; its object and the other noters on it stay.
    engine.Destroy(*both);
    engine.Tick(kFrame);
    // Of types whose unused hooks were already found out.
    SceneObject& later = engine.CreateObject("P");
    AddNoter<UpdateAndStep>(later, journal, "new");
    AddNoter<UpdateOnly>(later, journal, "u2");
    engine.Tick(kFrame);  // the new ones start
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        journal.clear();
        engine.Tick(kFrame);
        // "us" is gone. The components of the second object come after the older ones within each
        // phase, so "u" still updates before "new" and "u2".
        EXPECT_EQ(journal, (Journal{"s.OnPhysicsStep", "new.OnPhysicsStep", "u.OnUpdate",
                                    "new.OnUpdate", "u2.OnUpdate", "l.OnLateUpdate"}));
    }
}

}  // namespace
}  // namespace engine::testing
