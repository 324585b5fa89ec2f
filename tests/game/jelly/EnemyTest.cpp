// Wobble — tests of the enemies: the mode follows both levels, absorbing grows the jelly by the
// enemy's weight, blocking grinds it and makes the enemy climb.
#include "game/jelly/Enemy.h"

#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/jelly/EnemyCollider.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

/// Reads the enemy's label in the update phase of the first frame, before the enemy's own
/// update (it was created first), after every start.
class LabelProbe : public engine::Component {
public:
    engine::Ref<engine::WorldText> label;
    // Not registered in Reflect, so scene JSON cannot set it; the test reads it directly from the
    // probe.
    std::string firstText;

    static void Reflect(engine::TypeBuilder<LabelProbe>& type) {
        // Registering the field under this name lets the scene JSON fill it with {"ref": "text"},
        // which points at the enemy's WorldText.
        type.Field<&LabelProbe::label>("label");
    }

protected:
    void OnUpdate() override {
        // Latches the first non-empty text. Without the empty() check, later frames would
        // overwrite it with the "Kg" text that the enemy writes in its own update.
        if (firstText.empty() && label) firstText = label->Text();
    }
};

/// An enemy root 10 units ahead with one variant body (a box on a frozen dynamic body), its
/// mesh, label and plate.
std::string EnemyAt(int level, float z = 10.0f) {
    // The test values are chosen to be easy to assert: the first colours are pure green (Min) and
    // pure red (Max), and the label offset of 0.5 returns in the label position test. The ids
    // "text", "label", "plate", "mesh", "body" and "collider" are what the refs resolve to; "text"
    // is also used by the probe object. The body starts inactive with a trigger collider, so a
    // solid collider seen in a test was switched at run time.
    return R"({"name": "Enemy", "transform": {"position": [0, 0, )" + std::to_string(z) + R"(]},
      "components": [{"type": "Enemy", "fields": {
        "_level": )" +
           std::to_string(level) + R"(, "_levelText": {"ref": "text"},
        "_levelTransform": {"ref": "label"}, "_levelColor": {"ref": "plate"}, "_levelYOffset": 0.5,
        "_meshRenderer": [{"ref": "mesh"}], "_enemyGameobjects": [{"ref": "body"}],
        "_colorMin1": "#00FF00FF", "_colorMin2": "#008000FF",
        "_colorMax1": "#FF0000FF", "_colorMa2": "#800000FF"}}],
      "children": [
        {"name": "Body", "active": false, "components": [
          {"type": "BoxCollider", "id": "collider", "fields": {"_isTrigger": true, "_size": [1, 2, 1], "_center": [0, 1, 0]}},
          {"type": "RigidBody", "fields": {"_useGravity": false, "_constraints": "FreezeAll"}},
          {"type": "EnemyCollider", "id": "body", "fields": {"_collider": {"ref": "collider"}}},
          {"type": "MeshRenderer", "id": "mesh", "fields": {"_mesh": "Capsule", "_materials": ["Enemy"]}}]},
        {"name": "Label", "id": "label", "components": [{"type": "WorldText", "id": "text"}],
         "children": [{"name": "Plate", "components": [{"type": "SpriteRenderer", "id": "plate"}]}]}
      ]})";
}

// Builds one enemy and one jelly of a chosen size in the hazard scene and keeps pointers to the
// parts that the tests inspect. The jelly's weight comes from its size as (size − 0.5) × 60 + 1
// Kg, so a test picks which side is heavier through the two arguments of BuildEnemy.
class EnemyTest : public HazardScene {
protected:
    void BuildEnemy(int level, float jellySize, const std::string& before = "") {
        // Objects in "before" come earlier in the track's list than the enemy, which the label
        // test needs for its update order. The comma is added only when there is something to
        // separate.
        Build((before.empty() ? "" : before + ", ") + EnemyAt(level), jellySize);
        enemy = engine.FindFirstObjectOfType<Enemy>();
        body = engine.FindFirstObjectOfType<EnemyCollider>();
        // ASSERT_NE returns from the function when it fails, so this helper has to return void.
        ASSERT_NE(enemy, nullptr);
        ASSERT_NE(body, nullptr);
        root = &enemy->Owner();
        // One frame runs before the test body continues, so the mode, plate colour, scale and
        // label text can be checked straight after the build.
        Frame();
    }
    engine::Color Plate() const {
        return root->GetComponentInChildren<engine::SpriteRenderer>()->GetColor();
    }
    engine::Color MaterialColor(const char* property) const {
        return body->Owner().GetComponent<engine::MeshRenderer>()->GetMaterial(0)->GetColor(
            property);
    }

    // Raw pointers, set again by each BuildEnemy. A test that waits for the enemy to die holds an
    // engine::Ref instead, as the absorbing test does.
    Enemy* enemy = nullptr;
    EnemyCollider* body = nullptr;
    engine::SceneObject* root = nullptr;
};

TEST_F(EnemyTest, TheModeFollowsBothLevelsAndEqualLevelsAreAbsorbable) {
    struct Case {
        int enemy;
        float jelly;  // size; 1.5 weighs 61 Kg
        bool blocking;
        engine::Color plate;
    };
    // The cases sit around the jelly's 61 Kg: equal is still absorbable, one more blocks, and far
    // lighter is absorbable.
    for (const Case& c : {Case{61, 1.5f, false, {0, 1, 0, 1}}, Case{62, 1.5f, true, {1, 0, 0, 1}},
                          Case{20, 1.5f, false, {0, 1, 0, 1}}}) {
        SCOPED_TRACE(c.enemy);
        BuildEnemy(c.enemy, c.jelly);
        EXPECT_EQ(body->IsCollision(), c.blocking);
        EXPECT_EQ(body->Owner().GetComponent<engine::BoxCollider>()->IsTrigger(), !c.blocking);
        EXPECT_TRUE(engine::SameColor(Plate(), c.plate));
        // The body's scale is the weight rule turned around: level 61 gives 90 / 60 = 1.5, the
        // size of a 61 Kg jelly, so equal weights look equally big.
        EXPECT_NEAR(body->GetTransform().LocalScale().x, (c.enemy + 29) / 60.0f, 1e-6f);
        Seconds(0.3f);
        // The plate already had its colour after the first frame, while the material is read only
        // after 0.3 s, to give its fade time to finish.
        EXPECT_TRUE(
            engine::SameColor(MaterialColor(Enemy::COLOR_1),
                              c.blocking ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1}));
        // The jelly growing past the enemy flips it.
        SetJellySize(c.blocking ? 2.0f : 0.5f);
        // Size 2.0 weighs 91 Kg, above the blocking enemy's 62; size 0.5 weighs 1 Kg, below both
        // 61 and 20. So each case changes sides.
        Frame();
        EXPECT_EQ(body->IsCollision(), !c.blocking);
        Seconds(0.3f);
        EXPECT_TRUE(
            engine::SameColor(MaterialColor(Enemy::COLOR_1),
                              c.blocking ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1}))
            << "the colours fade back when the comparison flips";
        // The old level has to go before the next pass, because BuildEnemy takes the first Enemy
        // it finds in the engine.
        DestroyLevel();
        Frame();
    }
}

TEST_F(EnemyTest, TheLabelReadsLvlBeforeTheFirstFrameAndKgAfter) {
    // The type has to be registered before the build, since the scene JSON refers to it by name.
    engine::RegisterType<LabelProbe>("LabelProbe");
    BuildEnemy(
        37, 1.0f,
        R"({"name": "Probe", "components": [{"type": "LabelProbe", "fields": {"label": {"ref": "text"}}}]})");
    auto* probe = engine.FindFirstObjectOfType<LabelProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->firstText, "lvl 37");
    EXPECT_EQ(root->GetComponentInChildren<engine::WorldText>()->Text(), "37 Kg");
}

// The label stands over the top of the mesh's world bounds, frame after frame, as the enemy
// and its body move and the body's mesh changes shape.
TEST_F(EnemyTest, TheLabelFollowsTheTopOfTheMeshWhateverMoved) {
    BuildEnemy(10, 1.0f);
    engine::Transform& label = root->GetComponentInChildren<engine::WorldText>()->GetTransform();
    auto* mesh = body->Owner().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: none is undone, so each step is checked on top of the earlier ones. The
    // two "nothing" steps check that the label also stays put in a frame without a change.
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"the enemy moved",
         [&] {
             root->GetTransform().SetPosition({1.0f, 0.5f, 12.0f});
         }},
        {"the body rose",
         [&] {
             body->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
         }},
        {"the body turned",
         [&] {
             body->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
         }},
        {"another mesh", [&] { mesh->SetMesh(engine::MeshKind::Box); }},
        {"nothing again", [] {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        Frame();
        const glm::vec3 at = root->GetTransform().Position();
        // Only the height comes from the mesh bounds; x and z come from the enemy's root. The 0.5
        // is the _levelYOffset set in EnemyAt.
        const glm::vec3 over(at.x, mesh->WorldBounds().Max().y + 0.5f, at.z);
        EXPECT_LT(glm::length(label.Position() - over), 1e-4f);
    }
}

TEST_F(EnemyTest, AbsorbingGrowsTheJellyByTheEnemysWeightCappedAt151) {
    struct Case {
        float jellySize;
        int enemy;
        float growth;
    };
    // 100 Kg + 40 Kg: 40 × 0.0165; 120 Kg + 40 Kg would pass 150: (151 − 120) × 0.0165.
    for (const Case& c : {Case{129.0f / 60.0f, 40, 0.66f}, Case{149.0f / 60.0f, 40, 0.5115f}}) {
        SCOPED_TRACE(c.growth);
        BuildEnemy(c.enemy, c.jellySize);
        // Guards the premise of the case: 129 / 60 = 2.15 weighs 100 Kg and 149 / 60 ≈ 2.483
        // weighs 120 Kg, with 2.2 lying between the two sizes.
        ASSERT_EQ(jelly->Level(), c.jellySize < 2.2f ? 100 : 120);
        const engine::Ref<engine::SceneObject> enemyRoot(root);
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return !enemyRoot.IsAlive(); }, 3.0f));
        EXPECT_EQ(bus->SoundCount(Sounds::Collect), 1);
        // The growth takes time after the enemy is gone, so the size is read a second later.
        Seconds(1.0f);
        EXPECT_NEAR(JellySize(), c.jellySize + c.growth, 1e-4f);
        DestroyLevel();
        Frame();
        // The bus carries over between passes, and the sound count must be 1 in each. Finger 0 is
        // lifted too, before the next StartRun.
        bus->sounds.clear();
        queue->PushFingerUp(0, {540, 1200});
    }
}

TEST_F(EnemyTest, BlockingHeldFiveSecondsClimbsTo151AndScaleThree) {
    BuildEnemy(100, 2.0f);  // 91 Kg against 100
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return body->IsDetect(); }, 3.0f));
    EXPECT_TRUE(body->IsPlayerStuck());
    EXPECT_EQ(runner->GetForwardSpeed(), 0.0f);
    const float sizeAtContact = JellySize();
    // Slightly over five seconds, so that the last step of the climb falls inside the wait.
    Seconds(5.1f);
    EXPECT_EQ(body->Level(), 151);
    EXPECT_EQ(enemy->Level(), 151);
    // (151 + 29) / 60 = 3.0, the top of the scale range.
    EXPECT_NEAR(body->GetTransform().LocalScale().x, 3.0f, 1e-6f);
    EXPECT_LT(JellySize(), sizeAtContact - 1.0f) << "ground down in fast steps";
    EXPECT_EQ(root->GetComponentInChildren<engine::WorldText>()->Text(), "151 Kg");
    EXPECT_GT(bus->shake, 200);
    // The jelly is still above its minimum, so the grinding has not ended the run.
    EXPECT_EQ(bus->Outcomes(), 0);
}

TEST_F(EnemyTest, LeavingAfterTwoSecondsKeepsTheLevelReachedAndGivesTheSpeedBack) {
    BuildEnemy(100, 2.0f);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return body->IsDetect(); }, 3.0f));
    Seconds(2.0f);
    // The enemy is moved out of the way: the contact ends as if the jelly had steered out.
    root->GetTransform().SetPosition({20.0f, 0.0f, 10.0f});
    ASSERT_TRUE(RunUntil([&] { return !body->IsDetect(); }, 1.0f));
    const int reached = body->Level();
    // The bounds show a climb caught midway: well above the starting 100, still short of the 151
    // cap.
    EXPECT_GT(reached, 110);
    EXPECT_LT(reached, 151);
    EXPECT_EQ(runner->GetForwardSpeed(), 6.5f);
    EXPECT_EQ(bus->shakeStop, 1);
    Seconds(2.0f);
    EXPECT_EQ(body->Level(), reached) << "the climb is paused";
}

TEST_F(EnemyTest, GameOverFreezesTheBodyAndLetsTheRunnerGo) {
    BuildEnemy(140, 1.0f);  // 31 Kg against 140: ground away in about two seconds
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return bus->Outcomes() > 0; }, 6.0f));
    // The extra half second would let a second outcome arrive, so the exact counts below also
    // check that the run ends once.
    Seconds(0.5f);
    EXPECT_EQ(bus->gameOver, 1);
    EXPECT_EQ(bus->levelSuccess, 0);
    EXPECT_TRUE(body->IsGameOver());
    EXPECT_FALSE(body->IsPlayerStuck());
    EXPECT_FALSE(body->Owner().GetComponent<engine::BoxCollider>()->Enabled());
    const int level = body->Level();
    Seconds(1.0f);
    EXPECT_EQ(body->Level(), level);
}

}  // namespace
}  // namespace hazard_testing

namespace hazard_testing {
namespace {

TEST_F(EnemyTest, TheShippedEnemyShowsItsVariantInTheColoursOfTheComparison) {
    struct Case {
        const char* variant;
        int level;
        bool heavier;  // shows the template's Max colours (else the Min ones)
    };
    // The expected first colours of the shipped template, as 8-bit channels divided by 255.
    const engine::Color min1{0x6F / 255.0f, 0xD8 / 255.0f, 0x6F / 255.0f, 1.0f};
    const engine::Color max1{0xE8 / 255.0f, 0x47 / 255.0f, 0x3D / 255.0f, 1.0f};
    for (const Case& c : {Case{"Enemy1", 20, false}, Case{"Enemy2", 120, true},
                          Case{"Enemy3", 150, true}, Case{"Enemy4", 10, false}}) {
        SCOPED_TRACE(c.variant);
        Build(
            std::string(
                R"({"template": "templates/track/enemy.json", "name": "E", "transform": {"position": [0, 0, 30]},
               "overrides": [{"type": "Enemy", "fields": {"_level": )") +
                std::to_string(c.level) + R"(, "_enemyCharacters": ")" + c.variant + R"("}}]})",
            0.5f);
        // From a 1 Kg jelly (every enemy heavier) to one of 61 Kg: the light ones flip.
        Seconds(0.5f);
        // At 61 Kg the enemies of 20 and 10 become lighter than the jelly and turn to the Min
        // colour, while those of 120 and 150 stay heavier and keep Max.
        SetJellySize(1.5f);
        Seconds(0.5f);
        const auto* shown = engine.FindFirstObjectOfType<EnemyCollider>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Owner().Name(), c.variant) << "only the chosen variant is active";
        const auto* mesh = shown->Owner().GetComponentInChildren<engine::MeshRenderer>();
        // The pointer is const but the material is fetched through a non-const object, hence the
        // cast; the test only reads the colour.
        const engine::Color shownColor =
            const_cast<engine::MeshRenderer*>(mesh)->GetMaterial(0)->GetColor(Enemy::COLOR_1);
        const engine::Color expected = c.heavier ? max1 : min1;
        // Red and green are enough to tell the two colours apart: about 0.44 and 0.85 for Min
        // against 0.91 and 0.28 for Max.
        EXPECT_NEAR(shownColor.r, expected.r, 1e-3f);
        EXPECT_NEAR(shownColor.g, expected.g, 1e-3f);
        DestroyLevel();
        Frame();
    }
}

}  // namespace
}  // namespace hazard_testing
