// Wobble — tests of the jelly body: the weight rule, the surface loops on a real track, the end of
// the run, one-shot shrinks, unloading mid-loop, haptics, the label and the distance-based step.
#include "game/jelly/ColDetect.h"

#include <cmath>
#include <utility>

#include "engine/core/TextFormat.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "tests/game/jelly/JellyFixture.h"

namespace {

using jelly_testing::FAIL_SOUND;
using jelly_testing::JellyTest;

template <class T>
T& FieldOf(engine::Component& component, const char* name) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    return *static_cast<T*>(field->address(component));
}

TEST(ColDetectWeight, FollowsTheSizeRule) {
    const std::pair<float, int> cases[] = {
        {0.0f, 1},
        {0.4f, 1},
        {0.5f, 1},
        {0.51f, 2},
        {0.52f, 3},
        {1.0f, 31},
        {3.0f, 151},
        {3.01f, 152},
        // A size reached by fifty float steps of 0.01 still reads as the 1.0 it stands for.
        {0.5f + 50 * 0.01f, 31},
    };
    for (const auto& [size, kg] : cases) EXPECT_EQ(ColDetect::WeightLevelOf(size), kg) << size;
}

// The 0.001 Kg allowance (docs/gameplay.md): float noise above a whole-Kg boundary reads the
// lower weight, a real step past the allowance reads the next one.
TEST(ColDetectWeight, TheAllowanceSwallowsFloatNoiseAtTheBoundariesButNotARealStep) {
    const struct {
        float size;
        int kg;
        const char* why;
    } cases[] = {
        {1.0f, 31, "exactly on the boundary"},
        {std::nextafter(1.0f, 2.0f), 31, "one float above: the formula alone gives 32"},
        {1.0000001f, 31, "the size fifty 0.01 steps from 0.5 reach"},
        {1.00001f, 31, "0.0006 Kg above: inside the allowance"},
        {1.00002f, 32, "0.0012 Kg above: past the allowance"},
        {std::nextafter(1.0f, 0.0f), 31, "one float below"},
        {3.0f, 151, "the maximum"},
        {std::nextafter(3.0f, 4.0f), 151, "the maximum a hair high: never 152"},
        {3.00002f, 152, "a real step past the maximum's boundary"},
        {29.5f / 60.0f, 1, "the floor of 1 Kg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColDetect::WeightLevelOf(c.size), c.kg) << c.why << " (" << c.size << ")";
}

// --- a run over a positive stretch, then a negative one
// -------------------------------------------

TEST_F(JellyTest, GrowsStepByStepOnPositiveMeltsOnNegativeAndEndsTheRunOnce) {
    BuildTrack(0.0f, {{"positive", 10.0f, 10.0f}, {"negative", 25.0f, 10.0f}});
    auto* capsule = jelly->Owner().GetComponent<engine::CapsuleCollider>();
    auto* label = engine.FindFirstObjectOfType<engine::WorldText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "1 Kg");

    // Every completed step sets the capsule radius to half the size: its changes mark the steps.
    struct Step {
        int frame;
        float radius;
    };
    std::vector<Step> steps;
    float radius = capsule->Radius();
    for (int frame = 1; frame <= 400 && recorder->journal.empty(); ++frame) {
        Tick(RUN_SPEED);
        if (capsule->Radius() != radius) {
            radius = capsule->Radius();
            steps.push_back({frame, radius});
            EXPECT_EQ(jelly->Level(), ColDetect::WeightLevelOf(jelly->Size()));
        }
        if (label->Owner().ActiveSelf()) {
            EXPECT_EQ(label->Text(), engine::Format("{0} Kg", jelly->Level()));
        }
    }
    ASSERT_GT(steps.size(), 20u);

    // Growth: +0.01 of size (0.6 Kg) every 0.06 s; melt: −0.02 every 0.1 s.
    int growth = 0, melt = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const float change = 2.0f * (steps[i].radius - steps[i - 1].radius);
        const float seconds = static_cast<float>(steps[i].frame - steps[i - 1].frame) * DT;
        if (change > 0.0f) {
            ++growth;
            EXPECT_NEAR(change, 0.01f, 1e-5f);
            EXPECT_NEAR(seconds, 0.06f, 1e-4f);
        } else if (melt++ > 0) {  // the first melt step comes after the gap between the strips
            EXPECT_NEAR(change, -0.02f, 1e-5f);
            EXPECT_NEAR(seconds, 0.1f, 1e-4f);
        }
    }
    EXPECT_GT(growth, 15);
    EXPECT_GT(melt, 5);

    // The sound request comes first, then exactly one outcome, and nothing more afterwards.
    Run(100);
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{FAIL_SOUND, "GameOver"}));
    EXPECT_EQ(jelly->Level(), 1);
    EXPECT_TRUE(jelly->IsFinished());
}

TEST_F(JellyTest, OneKindOfSurfaceActsOnceAndAChangeOfKindReArms) {
    BuildTrack(
        -20.0f,
        {{"positive", 10.0f, 10.0f}, {"negative", 20.0f, 10.0f}, {"positive", 30.0f, 10.0f}});
    struct Visit {
        float z;
        bool pos, neg;
        int light, medium;  ///< impacts requested so far
    };
    const Visit visits[] = {
        {10.0f, false, true, 2, 0},  // the reaction's and the loop start's light impacts
        {12.0f, false, true, 2, 0},  // still on a positive surface: nothing new
        {20.0f, true, false, 2, 1}, {30.0f, false, true, 4, 1},
        {60.0f, true, true, 4, 1},  // off every surface: ExitRay returns to neutral
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.z);
        SetRiderZ(v.z);
        Run(5, 0.0f);
        EXPECT_EQ(jelly->IsCollidingPos(), v.pos);
        EXPECT_EQ(jelly->IsCollidingNeg(), v.neg);
        EXPECT_EQ(haptics.RequestCount(engine::HapticImpact::Light), v.light);
        EXPECT_EQ(haptics.RequestCount(engine::HapticImpact::Medium), v.medium);
    }
    // Neutral: both loops are stopped, the size stays.
    const float size = jelly->Size();
    Run(30, 0.0f);
    EXPECT_EQ(jelly->Size(), size);
    EXPECT_TRUE(recorder->journal.empty());
}

TEST_F(JellyTest, GrowthStopsAtTheMaximumAfterAtMostOneStepBeyondIt) {
    BuildTrack(-20.0f, {{"positive", 0.0f, 20.0f}});
    FieldOf<float>(*jelly, "_maxScale") = 0.525f;
    SetRiderZ(0.0f);
    Run(60, 0.0f);
    EXPECT_NEAR(jelly->Size(), 0.53f, 1e-5f);
    EXPECT_EQ(jelly->Level(), 3);
}

// --- the end of the run --------------------------------------------------------------------------

TEST_F(JellyTest, AtTheMinimumTheFirstNegativeReportEndsTheRunAtOnce) {
    BuildTrack(0.0f, {{"negative", 0.0f, 10.0f}});
    Tick();
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{FAIL_SOUND, "GameOver"}));
    EXPECT_EQ(jelly->Size(), 0.5f);

    // The body is gone in a burst and hears no more surfaces.
    auto* mesh = engine.FindFirstObjectOfType<engine::SkinnedMeshRenderer>(true);
    EXPECT_FALSE(mesh->Enabled());
    EXPECT_FALSE(mesh->Owner().ActiveSelf());
    EXPECT_FALSE(engine.FindFirstObjectOfType<engine::WorldText>(true)->Owner().ActiveSelf());
    EXPECT_FALSE(jelly->Owner().GetComponent<engine::CapsuleCollider>()->Enabled());
    EXPECT_FALSE(jelly->RaycastEvent()->Enabled());
    EXPECT_TRUE(jelly->IsCollidingPos() && jelly->IsCollidingNeg());
    bool exploding = false;
    for (auto* effect : engine.FindObjectsOfType<engine::ParticleSystem>())
        if (effect->Owner().Name() == "ExplodeParticle") exploding = effect->IsPlaying();
    EXPECT_TRUE(exploding);
}

TEST_F(JellyTest, TheRunEndsOnceWhateverCallsFinishGameAgain) {
    struct Case {
        const char* name;
        bool levelEnd;
        const char* outcome;
    };
    for (const Case& c : {Case{"game over", false, "GameOver"},
                          Case{"finish line reached", true, "LevelSuccess"}}) {
        SCOPED_TRACE(c.name);
        recorder->journal.clear();
        BuildTrack(0.0f, {});
        jelly->GetTransform().SetLocalScale(glm::vec3(0.6f));
        jelly->SetIsLevelEnd(c.levelEnd);
        // A hammer hit in flight when the run ends lands below the minimum and calls again.
        jelly->SmashScaleDown();
        jelly->FinishGame();
        Run(30, 0.0f);
        EXPECT_LT(jelly->Size(), 0.5f);
        jelly->FinishGame();
        EXPECT_EQ(recorder->journal, (std::vector<std::string>{FAIL_SOUND, c.outcome}));
        engine.Destroy(*rider);
        Tick();
    }
}

TEST_F(JellyTest, AOneShotShrinkOntoTheMinimumKeepsTheRunGoing) {
    BuildTrack(0.0f, {});
    jelly->GetTransform().SetLocalScale(glm::vec3(0.75f));
    jelly->SmashScaleDown();
    Run(20, 0.0f);
    EXPECT_EQ(jelly->Size(), 0.5f);
    EXPECT_EQ(jelly->Level(), 1);
    EXPECT_TRUE(recorder->journal.empty());

    jelly->SmashScaleDown();
    Run(20, 0.0f);
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{FAIL_SOUND, "GameOver"}));
}

TEST_F(JellyTest, UnloadingTheLevelWhileALoopWaitsLeavesNoTrace) {
    struct Case {
        const char* kind;
        float startSize;  ///< the melt case is one step away from the end of the run
    };
    for (const Case& c : {Case{"positive", 0.5f}, Case{"negative", 0.53f}}) {
        SCOPED_TRACE(c.kind);
        recorder->journal.clear();
        BuildTrack(-20.0f, {{c.kind, 0.0f, 10.0f}});
        jelly->GetTransform().SetLocalScale(glm::vec3(c.startSize));
        SetRiderZ(0.0f);
        auto* capsule = jelly->Owner().GetComponent<engine::CapsuleCollider>();
        const float radius = capsule->Radius();
        // Run to the first completed step: the loop then waits before its next one.
        for (int i = 0; i < 20 && capsule->Radius() == radius; ++i) Tick();
        ASSERT_NE(capsule->Radius(), radius);
        const std::size_t haptic = haptics.Requests().size();
        log.Clear();

        engine.Destroy(*rider);
        Run(60, 0.0f);
        EXPECT_TRUE(recorder->journal.empty());
        EXPECT_EQ(haptics.Requests().size(), haptic);
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(engine::TweenSystem::Of(engine).ActiveCount(), 0);
        EXPECT_EQ(engine.FindFirstObjectOfType<ColDetect>(true), nullptr);
    }
}

// --- feedback ------------------------------------------------------------------------------------

TEST_F(JellyTest, TheHapticsSettingGatesOnlyTheGatedImpacts) {
    struct Case {
        int setting;
        int light;   ///< on a positive surface: the reaction's (gated) and the loop's
        int medium;  ///< on a negative surface: the reaction's (gated)
    };
    for (const Case& c : {Case{0, 2, 1}, Case{1, 1, 0}}) {
        SCOPED_TRACE(c.setting);
        haptics.Clear();
        prefs.SetInt("Haptic", c.setting);
        BuildTrack(0.0f, {{"positive", 0.0f, 10.0f}, {"negative", 20.0f, 10.0f}});
        Run(3, 0.0f);
        SetRiderZ(20.0f);
        Run(3, 0.0f);
        EXPECT_EQ(haptics.RequestCount(engine::HapticImpact::Light), c.light);
        EXPECT_EQ(haptics.RequestCount(engine::HapticImpact::Medium), c.medium);
        engine.Destroy(*rider);
        Tick();
    }
}

TEST_F(JellyTest, LabelColoursFadeAndOnlyTheConfiguredOnesPop) {
    BuildTrack(0.0f, {});
    auto* label = engine.FindFirstObjectOfType<engine::WorldText>();
    const glm::vec3 base = label->GetTransform().LocalScale();
    const engine::Color danger{1.0f, 0.5f, 0.0f, 1.0f};

    jelly->ChangeKGTextColor(danger);
    Run(5, 0.0f);
    EXPECT_EQ(label->GetTransform().LocalScale(), base);  // a danger colour only fades
    Run(20, 0.0f);
    EXPECT_EQ(label->GetColor(), danger);

    jelly->ChangeKGTextColor(jelly->GoodJellyColor());
    Tick();
    EXPECT_GT(label->GetTransform().LocalScale().x, base.x);  // the good pop grows first
    jelly->ResetKGTextColor();  // right after: only the second fade stays
    Run(30, 0.0f);
    EXPECT_EQ(label->GetColor(), jelly->NeutralColor());
    EXPECT_NEAR(label->GetTransform().LocalScale().x, base.x, 1e-6f);
}

TEST_F(JellyTest, SidewaysMovementEnlargesTheStepAndLogsTheRatio) {
    struct Case {
        float forward, lateral;
        bool enabled;
        float expectedSize;  ///< after a hammer hit from size 1
        const char* line;
    };
    const Case cases[] = {
        {10.0f, 5.0f, true, 0.625f,
         "Distance Ratio - Forward: 10.00, Lateral: 5.00 (\u00D71.0 = 5.00), Total: 15.00, Ratio: "
         "1.50, Final Scale: 0.3750"},
        {10.0f, 0.0f, true, 0.75f,
         "Distance Ratio - Forward: 10.00, Lateral: 0.00 (\u00D71.0 = 0.00), Total: 10.00, Ratio: "
         "1.00, Final Scale: 0.2500"},
        {0.1f, 5.0f, true, 0.75f, nullptr},  // too little forward movement to measure
        {10.0f, 5.0f, false, 0.75f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward + c.lateral);
        BuildTrack(0.0f, {});
        auto* runner = engine.CreateObject("Runner").AddComponent<SimpleSplinePlayer>();
        Tick();
        FieldOf<float>(*runner, "_forwardDistanceTraveled") = c.forward;
        FieldOf<float>(*runner, "_lateralDistanceTraveled") = c.lateral;
        FieldOf<bool>(*runner, "_enableDistanceBasedJelly") = c.enabled;
        jelly->GetTransform().SetLocalScale(glm::vec3(1.0f));
        log.Clear();
        jelly->SmashScaleDown();
        Run(20, 0.0f);
        EXPECT_NEAR(jelly->Size(), c.expectedSize, 1e-5f);
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.message.starts_with("Distance Ratio")) lines.push_back(e.message);
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        engine.Destroy(*rider);
        engine.Destroy(runner->Owner());
        Tick();
    }
}

}  // namespace
