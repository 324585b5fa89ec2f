/*
 * Steps particle systems through an engine at a fixed frame time and checks their states, particle
 * counts and positions. Most tests configure a system while its object is inactive, start it, let
 * Run tick the engine and then read the result. Counts are worked out from rate, bursts and
 * lifetime, so they depend on the exact number of ticks. Tests that use Emit read the particles
 * without a tick in between.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

namespace engine::testing {
namespace {

// Seconds per tick. The counts below assume it.
constexpr float kFrame = 0.02f;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(); }

    /// A system that emits `rate` particles a second, each living `lifetime` seconds.
    ParticleSystem& MakeSystem(float rate = 10.0f, float lifetime = 1.0f, bool playOnAwake = false,
                               Transform* parent = nullptr) {
        SceneObject& object = engine.CreateObject("Effect", parent);
        // The object stays inactive until the settings are in, because activating it is what can
        // start the effect. Otherwise the component's defaults could decide.
        object.SetActive(false);
        auto& system = *object.AddComponent<ParticleSystem>();
        system.SetPlayOnAwake(playOnAwake);
        system.SetEmissionRate(rate);
        system.SetStartLifetime(lifetime);
        object.SetActive(true);
        return system;
    }

    void Run(float seconds) {
        // The small slack absorbs the rounding of the summed frame times, so Run(0.3f) gives 15
        // ticks and not 16.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine.Tick(kFrame);
    }

    Engine engine;
};

TEST_F(ParticleTest, PlayStopPauseMoveThroughTheStates) {
    ParticleSystem& system = MakeSystem();
    struct Step {
        const char* action;
        bool playing, paused, emitting;
    };
    // The rows run in order on one system, each from the state the last one left. "start" matches
    // no action and checks the initial state. Pausing a stopped system also counts as paused.
    const Step steps[] = {
        {"start", false, false, false}, {"Play", true, false, true},
        {"Pause", false, true, false},  {"Play", true, false, true},
        {"Play", true, false, true},    {"Stop", false, false, false},
        {"Pause", false, true, false},  {"Stop", false, false, false},
        {"Play", true, false, true},
    };
    for (const Step& step : steps) {
        // A std::string, so that == compares the text and not the pointers.
        const std::string action = step.action;
        if (action == "Play") system.Play();
        if (action == "Pause") system.Pause();
        if (action == "Stop") system.Stop();
        Run(0.2f);
        EXPECT_EQ(system.IsPlaying(), step.playing) << action;
        EXPECT_EQ(system.IsPaused(), step.paused) << action;
        EXPECT_EQ(system.IsEmitting(), step.emitting) << action;
    }
}

TEST_F(ParticleTest, PlayOnAwakeStartsTheEffectWhenItsObjectIsEnabled) {
    ParticleSystem& system = MakeSystem(10.0f, 1.0f, /*playOnAwake=*/true);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTest, EmissionRateBurstsAndLifetimeDecideTheCount) {
    ParticleSystem& system = MakeSystem(10.0f, 0.5f);
    system.AddBurst(0.0f, 5);
    system.AddBurst(0.3f, 7);
    system.Play();
    // One tick gives the rate 0.02 · 10 = 0.2 of a particle, too little to emit one, so the count
    // is the burst alone.
    engine.Tick(kFrame);
    EXPECT_EQ(system.ParticleCount(), 5u) << "the burst at 0 fires on the first step";
    Run(0.3f);
    // 0.32 s: both bursts (12) and 3 from the rate; the first burst is not yet 0.5 s old.
    EXPECT_EQ(system.ParticleCount(), 15u);
    // By then the rate has emitted six, at 0.1 to 0.6 s. The one from 0.1 s has lived its 0.5 s,
    // which leaves five beside the second burst.
    Run(0.3f);
    // 0.62 s: the first burst and the rate's first particles have died.
    EXPECT_EQ(system.ParticleCount(), 7u + 5u);
}

TEST_F(ParticleTest, AHugeEmissionRateFillsTheSystemAndNoMore) {
    // Close to the largest float. Even one frame's share, 6e36, fits no built-in integer type, so
    // the amount has to be limited before it becomes a count.
    ParticleSystem& system = MakeSystem(3e38f, 1.0f);
    system.Play();
    Run(0.1f);
    EXPECT_EQ(system.ParticleCount(), 1000u) << "the default maximum";
}

TEST_F(ParticleTest, PauseFreezesParticlesAndStopLetsThemFinishTheirLives) {
    ParticleSystem& system = MakeSystem(50.0f, 1.0f);
    system.Play();
    Run(0.4f);
    const std::size_t count = system.ParticleCount();
    ASSERT_GT(count, 0u);
    const glm::vec3 first = system.Particles()[0].position;

    system.Pause();
    // Twice the lifetime: particles that aged during the pause would all be gone.
    Run(2.0f);
    EXPECT_EQ(system.ParticleCount(), count);
    EXPECT_EQ(system.Particles()[0].position, first);

    // Play ends the pause so that the particles age again, and Stop right after it ends the
    // emission.
    system.Play();
    system.Stop();
    Run(0.1f);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive()) << "stopping ends emission, not the particles";
    EXPECT_GT(system.ParticleCount(), 0u);
    // With the 0.1 s before, this exceeds the lifetime of 1 s, so the last particle must have
    // died.
    Run(1.0f);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_TRUE(system.IsStopped());

    system.Play();
    Run(0.2f);
    system.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleTest, ATimeScaleOfZeroFreezesTheSimulation) {
    // A lifetime of 5 s keeps deaths out of the test. If time went on, the later second would add
    // 20 particles.
    ParticleSystem& system = MakeSystem(20.0f, 5.0f);
    system.Play();
    Run(0.5f);
    const std::size_t count = system.ParticleCount();
    engine.SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_EQ(system.ParticleCount(), count);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTest, AOneShotEffectEndsAndItsStopActionDestroysTheObject) {
    ParticleSystem& system = MakeSystem(0.0f, 0.5f);
    system.SetLooping(false);
    // Emission lasts 0.2 s and the burst lives 0.5 s, so at 0.4 s the effect is between the two
    // and at 0.6 s it is past both.
    system.SetDuration(0.2f);
    system.AddBurst(0.0f, 10);
    system.SetStopAction(ParticleStopAction::Destroy);
    // Tests false once the object is destroyed, where a plain reference would dangle. `system`
    // goes with the object, so the last checks use just this handle.
    Ref<SceneObject> object(system.Owner());
    system.Play();
    Run(0.4f);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(object) << "still alive while its particles live";
    Run(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(ParticleTest, PlayStopAndPauseReachTheChildEffects) {
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem(10.0f, 1.0f, false, &parent.GetTransform());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Pause();
    EXPECT_TRUE(child.IsPaused());
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    // The child was stopped along with its parent and must stay so.
    parent.Play(/*withChildren=*/false);
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleTest, EffectsAreDeterministicAndLeaveTheSharedRandomAlone) {
    auto emitted = [](Engine& e) {
        SceneObject& object = e.CreateObject("Effect");
        auto& system = *object.AddComponent<ParticleSystem>();
        system.SetShape(ParticleShape::Sphere);
        system.Emit(20);
        std::vector<glm::vec3> positions;
        for (const Particle& p : system.Particles()) positions.push_back(p.position);
        return positions;
    };
    Engine a;
    Engine b;
    // The first value of a fresh generator with the default seed. If engine `a` still yields it
    // after emitting, the effect drew nothing from the shared generator.
    const float before = Random(EngineSettings{}.randomSeed).Value();
    EXPECT_EQ(emitted(a), emitted(b));
    EXPECT_EQ(a.GetRandom().Value(), before);
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheEmitterAndWorldOnesStayBehind) {
    ParticleSystem& local = MakeSystem(0.0f, 5.0f);
    ParticleSystem& world = MakeSystem(0.0f, 5.0f);
    world.SetSimulationSpace(ParticleSpace::World);
    // A point shape and no speed leave each particle exactly where it was emitted, at x = 3,
    // before the emitter moves to 10. Local positions are relative to the emitter, so that one
    // reads 0.
    for (ParticleSystem* s : {&local, &world}) {
        s->SetShape(ParticleShape::Point);
        s->SetStartSpeed(0.0f);
        s->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
        s->Emit(1);
        s->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    }
    EXPECT_EQ(local.Particles()[0].position, glm::vec3(0.0f));
    EXPECT_EQ(world.Particles()[0].position, glm::vec3(3.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace engine::testing
