// A level's worth of static colliders built in one step enters the broadphase as one tree: it
// must report, cast and remove exactly as colliders added a few at a time do.
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

/// Enough static colliders in one step for them to enter the broadphase together.
constexpr int LEVEL_SIZE = 120;
/// Few enough a step for each to enter on its own.
constexpr int FEW = 2;
constexpr float SPACING = 2.0f;

class StaticBatch : public PhysicsTest {
protected:
    /// A row of boxes along +z, one every SPACING metres from `firstZ`, made `perStep` at a
    /// time with a step after each group (0: all in one step).
    std::vector<SceneObject*> Row(int count, int perStep, bool trigger, float firstZ = 0.0f) {
        std::vector<SceneObject*> row;
        for (int i = 0; i < count; ++i) {
            row.push_back(&Box("Strip" + std::to_string(i),
                               {0.0f, 0.0f, firstZ + SPACING * static_cast<float>(i)},
                               {1.5f, 0.2f, 1.0f}, trigger));
            if (perStep > 0 && (i + 1) % perStep == 0) Step();
        }
        Step();
        return row;
    }

    /// A kinematic ball that records its contacts.
    SceneObject& Mover(const glm::vec3& at) {
        SceneObject& mover = Sphere("Mover", at, 0.3f);
        Body(mover, /*kinematic=*/true);
        Record(mover);
        return mover;
    }

    /// The enters and exits of a ball moved along the row in quarter metres, a line per step.
    std::vector<std::string> Sweep(SceneObject& mover, float toZ) {
        std::vector<std::string> steps;
        for (float z = mover.GetTransform().Position().z; z <= toZ; z += 0.25f) {
            mover.GetTransform().SetPosition({0.0f, 0.0f, z});
            std::string line;
            for (const std::string& event : Step())
                if (event.find("Stay") == std::string::npos) line += event + " ";
            if (!line.empty()) steps.push_back(std::to_string(z) + ": " + line);
        }
        return steps;
    }

    bool HitsStripAt(float z, const SceneObject& strip) {
        RaycastHit hit;
        return physics->Raycast({0.0f, 5.0f, z}, {0.0f, -1.0f, 0.0f}, 10.0f, ALL_LAYERS, hit,
                                TriggerQuery::Collide) &&
               &hit.collider->Owner() == &strip;
    }
};

TEST_F(StaticBatch, ALevelBuiltInOneStepReportsEveryContactAsOneBuiltAFewAtATime) {
    std::vector<std::string> journals[2];
    for (int built = 0; built < 2; ++built) {
        SCOPED_TRACE(built == 0 ? "in one step" : "a few a step");
        engine.DestroyAllNow();
        SceneObject& mover = Mover({0.0f, 0.0f, -3.0f});
        Row(LEVEL_SIZE, built == 0 ? 0 : FEW, /*trigger=*/true);
        journals[built] = Sweep(mover, SPACING * LEVEL_SIZE);
        // An enter and an exit for every strip, each in a step of its own.
        EXPECT_EQ(journals[built].size(), 2u * LEVEL_SIZE);
    }
    EXPECT_EQ(journals[0], journals[1]);
}

TEST_F(StaticBatch, ALevelBuiltAroundABodyReportsTheOverlapInItsFirstStep) {
    const struct {
        const char* name;
        bool held;  // a frozen dynamic body rests in Bullet's tree of resting proxies
    } cases[] = {{"kinematic body", false}, {"held body", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyAllNow();
        const float z = SPACING * 50;
        SceneObject& ball = Sphere("Ball", {0.0f, 0.0f, z}, 0.3f);
        RigidBody& body = Body(ball, /*kinematic=*/!c.held);
        if (c.held) body.SetConstraints(RigidBodyConstraints::FreezeAll);
        Record(ball);
        for (int i = 0; i < 3; ++i) Step();  // past Bullet's move of resting proxies

        for (int i = 0; i < LEVEL_SIZE; ++i)
            Box("Strip" + std::to_string(i), {0.0f, 0.0f, SPACING * static_cast<float>(i)},
                {1.5f, 0.2f, 1.0f}, /*trigger=*/true);
        EXPECT_EQ(Step(), (std::vector<std::string>{"Ball.TriggerEnter(Strip50)",
                                                    "Ball.TriggerStay(Strip50)"}));
    }
}

TEST_F(StaticBatch, RaysFindEveryColliderOfALevelAfterRemovalsMovesAndALevelBeside) {
    std::vector<SceneObject*> row = Row(LEVEL_SIZE, 0, /*trigger=*/false);
    for (int i = 0; i < LEVEL_SIZE; ++i)
        ASSERT_TRUE(HitsStripAt(SPACING * static_cast<float>(i), *row[i])) << "strip " << i;

    for (int i = 0; i < LEVEL_SIZE; i += 2) engine.Destroy(*row[i]);
    Step();
    RaycastHit hit;
    for (int i = 0; i < LEVEL_SIZE; ++i) {
        const float z = SPACING * static_cast<float>(i);
        if (i % 2 == 0)
            EXPECT_FALSE(
                physics->Raycast({0.0f, 5.0f, z}, {0.0f, -1.0f, 0.0f}, 10.0f, ALL_LAYERS, hit))
                << "destroyed strip " << i;
        else
            EXPECT_TRUE(HitsStripAt(z, *row[i])) << "strip " << i;
    }

    SceneObject& moved = *row[1];
    moved.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    Step();
    EXPECT_TRUE(HitsStripAt(-10.0f, moved));
    EXPECT_FALSE(
        physics->Raycast({0.0f, 5.0f, SPACING}, {0.0f, -1.0f, 0.0f}, 10.0f, ALL_LAYERS, hit));

    // A second level beside the first, then only the second after the first is gone.
    const float nextZ = SPACING * (LEVEL_SIZE + 10);
    std::vector<SceneObject*> next = Row(LEVEL_SIZE, 0, /*trigger=*/false, nextZ);
    EXPECT_TRUE(HitsStripAt(SPACING * 3, *row[3]));
    for (int i = 0; i < LEVEL_SIZE; ++i)
        ASSERT_TRUE(HitsStripAt(nextZ + SPACING * static_cast<float>(i), *next[i]))
            << "strip " << i << " of the second level";
    for (int i = 1; i < LEVEL_SIZE; i += 2) engine.Destroy(*row[i]);
    Step();
    Step();  // the step's figures are taken before the end of its frame destroys
    EXPECT_EQ(physics->LastStepStats().colliders, LEVEL_SIZE);
    EXPECT_TRUE(HitsStripAt(nextZ, *next[0]));
    EXPECT_FALSE(
        physics->Raycast({0.0f, 5.0f, -10.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, ALL_LAYERS, hit));
}

}  // namespace
}  // namespace engine::testing
