// Wobble — tests of the hammer and press, the flame jet and the form switcher.
#include "game/jelly/Smash.h"

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/jelly/FlameThrower.h"
#include "game/jelly/Joint.h"
#include "game/jelly/Player.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

/// One hit bites 0.25 out of the jelly (running straight: no sideways distance to add).
constexpr float BITE = 0.25f;

// V is deduced from the argument and must be the exact type of the field, since the address is
// untyped. That is why callers wrap pointers in engine::Ref: a raw pointer would be written as the
// wrong type.
template <class V>
void SetField(engine::Component& component, std::string_view name, const V& value) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<V*>(field->address(component)) = value;
}

class SmashTest : public HazardScene {
protected:
    /// Gives the jelly a form switcher with a smashed form, an animator and a hit effect.
    void AddForms() {
        // Call this after Build, because the last line writes into the jelly that Build provides.
        engine::SceneObject& character = engine.CreateObject("Character");
        forms = character.AddComponent<::Player>();
        animator = character.AddComponent<engine::Animator>();
        // The trigger is declared here so that the test can count how often a hit fires it.
        animator->AddParameter("Change", engine::AnimatorParameterKind::Trigger);
        smashed = &engine.CreateObject("Smashed");
        // The smashed form starts hidden, so finding it active later proves that the hit switched
        // it on.
        smashed->SetActive(false);
        SetField(*forms, "_animator", engine::Ref<engine::Animator>(animator));
        SetField(*forms, "_form2", engine::Ref<engine::SceneObject>(smashed));
        SetField(*jelly, "playerController", engine::Ref<::Player>(forms));
    }

    ::Player* forms = nullptr;
    engine::Animator* animator = nullptr;
    // The scene owns these three objects; the pointers are null until AddForms and stale once a
    // test destroys the objects.
    engine::SceneObject* smashed = nullptr;
};

// The tag chooses only the sound and the heavy haptic. An untagged hazard still smashes and bites,
// but plays neither sound and gives no heavy impact.
TEST_F(SmashTest, AHitSmashesBitesAndSoundsByTheHazardsTag) {
    struct Case {
        const char* tag;
        int pressSounds, hammerSounds, heavy;
    };
    for (const Case& c :
         {Case{"Hammer", 0, 1, 1}, Case{"Press", 1, 0, 1}, Case{"Untagged", 0, 0, 0}}) {
        SCOPED_TRACE(c.tag);
        // The haptic counter runs on through the cases, so each one compares with the value it
        // started from.
        const int heavyBefore = haptics.PlayedCount(engine::HapticImpact::Heavy);
        Build(TriggerBox(0, 5, 2, R"({"type": "Smash"})", "Hammer", c.tag), 1.5f);
        AddForms();
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return log.Count("SMASHED THE PLAYER") > 0; }, 2.0f));
        // The wait above stops at the first hit; this half second gives a second one time to show.
        Seconds(0.5f);
        EXPECT_EQ(log.Count("SMASHED THE PLAYER"), 1u) << "staying inside is no second hit";
        // One bite takes 1.5 down to 1.25; a second would leave 1.0.
        EXPECT_NEAR(JellySize(), 1.5f - BITE, 1e-4f);
        EXPECT_TRUE(smashed->ActiveSelf());
        EXPECT_EQ(animator->TriggerCount("Change"), 1);
        EXPECT_EQ(bus->SoundCount(Sounds::Press), c.pressSounds);
        EXPECT_EQ(bus->SoundCount(Sounds::Hammer), c.hammerSounds);
        EXPECT_EQ(haptics.PlayedCount(engine::HapticImpact::Heavy) - heavyBefore, c.heavy);
        DestroyLevel();
        // The forms were created beside the level by AddForms, so they are destroyed separately
        // from it.
        engine.Destroy(forms->Owner());
        engine.Destroy(*smashed);
        Frame();
        // Sounds and log lines are compared as exact counts, so the next case has to begin with
        // none.
        bus->sounds.clear();
        log.Clear();
        // Finger 0 is lifted so that no touch carries over into the next case.
        queue->PushFingerUp(0, {540, 1200});
    }
}

// AddForms is not called, so the jelly's playerController stays unset. The hit must cope with that
// and still take the size from 1.5 to 1.25.
TEST_F(SmashTest, WithoutAFormSwitcherTheJellyStillTakesTheBite) {
    Build(TriggerBox(0, 5, 2, R"({"type": "Smash"})", "Hammer", "Hammer"), 1.5f);
    StartRun();
    Seconds(1.5f);
    EXPECT_NEAR(JellySize(), 1.5f - BITE, 1e-4f);
}

TEST_F(SmashTest, AJellyOfSixteenKgOrLessIsEndedByAHitAndTheRunEndsOnce) {
    // The bite would take 0.74 down to 0.49, which ends the run.
    Build(TriggerBox(0, 5, 2, R"({"type": "Smash"})", "Hammer", "Hammer"), 0.74f);
    StartRun();
    // The run goes on for the full two seconds instead of stopping at the first game-over, so a
    // second one would be counted.
    Seconds(2.0f);
    EXPECT_EQ(bus->gameOver, 1);
    EXPECT_EQ(bus->levelSuccess, 0);
}

TEST_F(SmashTest, AFlameBitesOncePerEntryBurnsTheSideFacingItAndPushesAway) {
    // A long jet on the left: the jelly runs through it for a second.
    Build(R"({"name": "Flame", "transform": {"position": [0, 1, 12]}, "components": [
            {"type": "BoxCollider", "fields": {"_isTrigger": true, "_size": [2, 2, 6]}},
            {"type": "FlameThrower", "fields": {"_isLeft": true}}]})",
          1.5f);
    engine::ParticleSystem* right = jelly->FlameParticleRight();
    engine::ParticleSystem* left = jelly->FlameParticleLeft();
    ASSERT_NE(right, nullptr);
    StartRun();
    // A jet marked as left lights the right particle system, and the left one must stay off.
    ASSERT_TRUE(RunUntil([&] { return right->IsPlaying(); }, 3.0f));
    EXPECT_FALSE(left->IsPlaying());
    // A few frames pass before the push is read from the velocity of the jelly's top body.
    Frames(6);
    engine::RigidBody* top = jelly->Joint()->TopBody();
    ASSERT_NE(top, nullptr);
    EXPECT_GT(top->Velocity().x, 0.0f) << "pushed to the right, away from the jet";
    // Once emission has stopped, another half second passes before the size is read, so a late
    // extra bite would be caught.
    ASSERT_TRUE(RunUntil([&] { return !right->IsEmitting(); }, 2.0f));
    Seconds(0.5f);
    EXPECT_NEAR(JellySize(), 1.5f - BITE, 1e-4f) << "one bite for the whole stay";
}

}  // namespace
}  // namespace hazard_testing
