// Wobble — tests of the hazards' looping motion: the pose is a function of time since the level
// started and of the phase, so every replay meets a hazard in the same pose.
#include "game/jelly/HazardMotion.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

using HazardMotionTest = HazardScene;

/// Builds one moving part per case and runs `seconds`.
std::string Part(const std::string& name, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [0, 3, 50]}, "components": [
      {"type": "HazardMotion", "fields": {)" +
           fields + "}}]}";
}

TEST_F(HazardMotionTest, ThePoseFollowsTheCycleFromTheLevelsStartAndItsPhase) {
    Build(
        Part("Spin", R"("_kind": "Spin", "_period": 2, "_axis": [1, 0, 0])") + ", " +
        Part(
            "Swing",
            R"("_kind": "Swing", "_period": 2, "_axis": [0, 0, 1], "_amplitude": 60, "_phase": 0.25)") +
        ", " + Part("Stamp", R"("_kind": "Stamp", "_period": 2, "_travel": [0, -2, 0])"));
    const auto find = [&](const char* name) {
        return &engine.FindObject(std::string("Level/") + name)->GetTransform();
    };
    engine::Transform* spin = find("Spin");
    engine::Transform* swing = find("Swing");
    engine::Transform* stamp = find("Stamp");
    // Build ran one frame; half a second more puts every cycle a quarter on (plus that frame).
    Frames(29);
    const float angle = glm::degrees(glm::angle(spin->LocalRotation()));
    EXPECT_NEAR(angle, 90.0f, 2.0f) << "a quarter turn";
    // The swing started a quarter on: at half its cycle it is back through the middle.
    EXPECT_NEAR(glm::degrees(glm::angle(swing->LocalRotation())), 0.0f, 3.0f);
    // A stamp spends the first 15 % falling and holds at the bottom until 35 %.
    EXPECT_NEAR(stamp->LocalPosition().y, 1.0f, 1e-4f);
    Frames(60);  // 1.5 s: on the way back up
    EXPECT_GT(stamp->LocalPosition().y, 1.0f);
    EXPECT_LT(stamp->LocalPosition().y, 3.0f);
}

TEST_F(HazardMotionTest, TwoRunsOfTheSameLevelMeetTheHazardInTheSamePose) {
    const std::string part = Part(
        "Hammer",
        R"("_kind": "Swing", "_period": 2.2, "_axis": [0, 0, 1], "_amplitude": 75, "_phase": 0.4)");
    glm::quat first{};
    for (int run = 0; run < 2; ++run) {
        Build(part);
        Frames(137);
        const glm::quat pose = engine.FindObject("Level/Hammer")->GetTransform().LocalRotation();
        if (run == 0) {
            first = pose;
        } else {
            EXPECT_EQ(pose, first);
        }
        DestroyLevel();
        Frame();
    }
}

}  // namespace
}  // namespace hazard_testing
