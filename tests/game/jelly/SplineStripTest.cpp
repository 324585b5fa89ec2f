// Wobble — tests of the growth and melt strips laid along the level spline: the ray sees the
// strip where the road bends, and not beside it.
#include "game/jelly/SplineStrip.h"

#include "engine/physics/MeshCollider.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

class SplineStripTest : public HazardScene {
protected:
    // The ray starts 1 above the point and runs 2 straight down, so it finds a surface up to 1
    // above or below it. Triggers count as hits. The const_cast is there because Find takes a
    // non-const engine while this method is const.
    bool RayHits(const glm::vec3& at) const {
        engine::RaycastHit hit;
        // A layer mask has one bit for each layer, so the layer's number becomes a shift; other
        // layers cannot give a hit.
        const std::uint32_t mask = 1u << static_cast<unsigned>(layers.NameToLayer("Positive"));
        return engine::PhysicsSystem::Find(const_cast<engine::Engine&>(engine))
            ->Raycast(at + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, mask, hit,
                      engine::TriggerQuery::Collide);
    }
};

TEST_F(SplineStripTest, TheStripFollowsTheBendAndIsCollidedWhereItIsDrawn) {
    // The road bends sideways between z 20 and 40. The strip runs from distance 10 to 50 along it,
    // 2 wide and shifted by 0.5, so it covers sideways offsets from -0.5 to 1.5.
    content.SetDocumentText("tests/strip.json", R"({"objects": [{"name": "Level", "children": [
        {"id": "road", "name": "Road", "components": [{"type": "Spline", "fields":
          {"_points": [[0, 0, 0], [0, 0, 20], [20, 0, 40], [20, 0, 80]]}}]},
        {"template": "templates/track/growth_ribbon.json", "name": "Growth",
         "overrides": [{"type": "SplineStrip", "fields": {"_spline": {"ref": "road"},
           "_from": 10, "_to": 50, "_offset": 0.5, "_width": 2}}]}]}]})");
    engine::LoadError error;
    ASSERT_TRUE(content.BuildDocument(engine, "tests/strip.json", nullptr, error))
        << error.ToString();
    Frame();
    Frame();
    const auto* road = engine.FindFirstObjectOfType<engine::Spline>();
    const auto* strip = engine.FindFirstObjectOfType<SplineStrip>();
    ASSERT_NE(strip, nullptr);
    const auto* centre = strip->Owner().GetComponent<engine::Spline>();
    // The strip has a centre spline of its own, 50 - 10 = 40 long. The tolerance allows for it
    // following the road only closely.
    EXPECT_NEAR(centre->Length(), 40.0f, 0.5f);
    // 11 and 49 lie just inside the two ends, 25 and 32 between them. At each distance, offsets
    // 0.5 and 1.3 fall within -0.5 to 1.5, and -0.7 falls outside.
    for (float d : {11.0f, 25.0f, 32.0f, 49.0f}) {
        SCOPED_TRACE(d);
        const engine::SplineSample s = road->Curve().SampleAtDistance(d);
        EXPECT_TRUE(RayHits(engine::Spline::OffsetPosition(s, {0.5f, 0})));
        EXPECT_TRUE(RayHits(engine::Spline::OffsetPosition(s, {1.3f, 0})));
        EXPECT_FALSE(RayHits(engine::Spline::OffsetPosition(s, {-0.7f, 0}))) << "beside it";
    }
    // Distance 8 is on the road but 2 short of where the strip begins.
    const engine::SplineSample before = road->Curve().SampleAtDistance(8.0f);
    EXPECT_FALSE(RayHits(before.position));
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Warning) << entry.message;
}

}  // namespace
}  // namespace hazard_testing
