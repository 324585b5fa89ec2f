/*
 * Checks that components bound to a spline move and place their objects where the curve itself
 * says. A shared fixture builds an engine with one track and one runner whose follower is bound to
 * it; the tests change a setting, step the engine by fixed frames and compare transforms with the
 * spline's own samples or placement. Setters are expected to place the object at once, while a
 * field written by address shows after the next tick, so the order of setter, tick and reading
 * matters. The last test looks at the registered reflection data instead and needs no engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/spline/SplineTypes.h"

namespace engine::testing {
namespace {

// One fixed step for all ticks here keeps the expected distances easy to work out: at 6.5 units
// per second a frame covers about 0.108 units.
constexpr float kFrame = 1.0f / 60.0f;

// Measures the straight line between two points, not the arc. Over a single frame the two nearly
// agree, so the uniform test can compare it with speed times delta, within 1%.
float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

// Gives each test a fresh engine in which the runner's follower is already bound to the track.
// Mode, speed and fraction stay at their defaults, so a test that depends on one sets it first.
class SplineScene : public ::testing::Test {
protected:
    // Registration runs again for every test in the program, which relies on repeated calls being
    // harmless; the last test of the file checks that. The neighbouring points lie between about
    // 2.8 and 15 units apart, so equal steps in curve parameter would not be equal steps in
    // distance.
    SplineScene() {
        RegisterSplineTypes();
        spline = engine.CreateObject("Track").AddComponent<Spline>();
        // A track with hairpins and unevenly spaced points.
        spline->SetPoints({{0, 0, 0},
                           {0, 0, 4},
                           {3, 0, 10},
                           {8, 0, 12},
                           {10, 0, 20},
                           {6, 0, 26},
                           {0, 0, 28},
                           {-2, 0, 30},
                           {-2, 0, 45}});
        runner = &engine.CreateObject("Runner");
        follower = runner->AddComponent<SplineFollower>();
        follower->SetSpline(spline);
    }

    glm::vec3 RunnerPosition() const { return runner->GetTransform().Position(); }

    // The engine holds the objects, and the pointers below only refer into it. Once a test
    // destroys the spline's object and the frame has ended, `spline` dangles and must not be used
    // again.
    Engine engine;
    Spline* spline = nullptr;
    SceneObject* runner = nullptr;
    SplineFollower* follower = nullptr;
};

// Uniform mode has to cover the same distance each frame whatever the spacing of the points. The
// loop ends by itself when the follower reports the end, so a follower that never arrives would
// hang the test rather than fail it.
TEST_F(SplineScene, UniformFollowingAdvancesSpeedTimesDeltaAlongTheArc) {
    follower->SetFollowSpeed(6.5f);
    engine.Tick(kFrame);  // starts; the first update already moves
    const float expected = 6.5f * kFrame;
    glm::vec3 previous = RunnerPosition();
    int frames = 0;
    while (!follower->ReachedEnd()) {
        engine.Tick(kFrame);
        const glm::vec3 p = RunnerPosition();
        // The frame that reaches the end is cut short by the stop there, so its step is left out
        // of the comparison.
        if (!follower->ReachedEnd()) {
            ASSERT_NEAR(Distance(p, previous), expected, 0.01f * expected) << "frame " << frames;
        }
        previous = p;
        ++frames;
    }
    // And the whole run takes length / speed.
    EXPECT_NEAR(static_cast<float>(frames + 1) * expected, spline->Length(), 2.0f * expected);
}

// Time mode may speed up and slow down along the curve, but the whole run still has to take about
// length divided by speed. The test therefore checks the total and the spread of the steps
// separately.
TEST_F(SplineScene, TimeModeKeepsTheMeanSpeedButNotAConstantOne) {
    follower->SetFollowMode(FollowMode::Time);
    follower->SetFollowSpeed(6.5f);
    engine.Tick(kFrame);
    std::vector<float> steps;
    glm::vec3 previous = RunnerPosition();
    while (!follower->ReachedEnd()) {
        engine.Tick(kFrame);
        steps.push_back(Distance(RunnerPosition(), previous));
        previous = RunnerPosition();
    }
    // The added one stands for the tick before the loop. Half a unit of slack is between four and
    // five mean steps.
    EXPECT_NEAR(static_cast<float>(steps.size() + 1) * 6.5f * kFrame, spline->Length(), 0.5f);
    // The last step is dropped because it stops at the end and could be arbitrarily short, which
    // would make the ratio large even for a constant speed. Both results are iterators into
    // `steps`, so the vector must stay unchanged while they are used.
    const auto [slowest, fastest] = std::minmax_element(steps.begin(), steps.end() - 1);
    EXPECT_GT(*fastest / *slowest, 1.3f);
}

// Arriving at an open end clamps the fraction but leaves the follow flag and speed as they were,
// so a new speed or fraction is enough to set the runner going again.
TEST_F(SplineScene, OpenSplineEndStopsTheFollowerWithItsSpeedAndFlagKept) {
    follower->SetFraction(0.98f);
    follower->SetFollowSpeed(10.0f);
    // Thirty frames at 10 units per second make 5 units, well past the last 2% of the track, which
    // is little more than one unit. The extra frames show that the runner stays at the end.
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(follower->Fraction(), 1.0f);
    EXPECT_TRUE(follower->ReachedEnd());
    EXPECT_TRUE(follower->Follow());
    EXPECT_FLOAT_EQ(follower->FollowSpeed(), 10.0f);
    EXPECT_LT(Distance(RunnerPosition(), {-2, 0, 45}), 1e-3f);

    // Turning round leaves the end again; going back past the start stops there.
    follower->SetFollowSpeed(-10.0f);
    // One frame backwards is about 0.17 units, enough to leave the end and clear the flag.
    engine.Tick(kFrame);
    EXPECT_FALSE(follower->ReachedEnd());
    EXPECT_LT(follower->Fraction(), 1.0f);
    // A thousandth of the track is only about 0.06 units, less than one backward frame, so the
    // next tick overshoots the start. The end flag covers that side too.
    follower->SetFraction(0.001f);
    engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(follower->Fraction(), 0.0f);
    EXPECT_TRUE(follower->ReachedEnd());
}

// On a closed spline the fraction wraps instead of clamping: 0.95 plus 0.1 is 1.05, which becomes
// 0.05, and no end is reported.
TEST_F(SplineScene, ClosedSplineWrapsAround) {
    spline->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    // Straight legs make the length exact. The closing leg from the last point back to the first
    // counts as well, giving four sides of 10 units.
    spline->SetSplineType(SplineType::Linear);
    spline->SetClosed(true);
    follower->SetFraction(0.95f);
    follower->SetFollowSpeed(4.0f);  // 40 units around: 0.1 of the loop per second
    for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
    EXPECT_NEAR(follower->Fraction(), 0.05f, 1e-3f);
    EXPECT_FALSE(follower->ReachedEnd());
}

TEST_F(SplineScene, PlacementUsesTheFrameAndTheMotionOffset) {
    follower->SetFollow(false);
    follower->SetFraction(0.4f);
    follower->SetMotionOffset({1.5f, 0.5f});
    const SplineSample s = spline->Evaluate(0.4f);
    // Placed at once, before any frame.
    const glm::vec3 expected = s.position + 1.5f * s.right + 0.5f * s.up;
    EXPECT_LT(Distance(RunnerPosition(), expected), 1e-4f);
    const Transform& t = runner->GetTransform();
    // A dot product of unit vectors above 0.9999 means the axes differ by less than about 0.8
    // degrees. Checking all three also catches a roll around the tangent.
    EXPECT_GT(glm::dot(t.Forward(), s.tangent), 0.9999f);
    EXPECT_GT(glm::dot(t.Up(), s.up), 0.9999f);
    EXPECT_GT(glm::dot(t.Right(), s.right), 0.9999f);

    // Not following: frames keep the place.
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(follower->Fraction(), 0.4f);
    EXPECT_LT(Distance(RunnerPosition(), expected), 1e-4f);
}

// Even a follower that is not following must be placed again when the spline's object moves,
// because its place depends on the spline's transform as well as on the fraction.
TEST_F(SplineScene, MovingTheSplineObjectMovesItsFollowers) {
    follower->SetFollow(false);
    follower->SetFraction(0.5f);
    engine.Tick(kFrame);
    const glm::vec3 before = RunnerPosition();
    spline->GetTransform().SetPosition({100, 0, 0});
    engine.Tick(kFrame);
    EXPECT_LT(Distance(RunnerPosition(), before + glm::vec3(100, 0, 0)), 1e-3f);
}

TEST_F(SplineScene, PointsWrittenThroughReflectionAreUsedFromTheNextFrame) {
    // The data layer writes fields by address, without the setters.
    follower->SetFollow(false);
    follower->SetFraction(1.0f);
    engine.Tick(kFrame);
    const FieldInfo* field = spline->Type().FindField("_points");
    ASSERT_NE(field, nullptr);
    // The field's address comes back untyped, so this cast has to name exactly the type of the
    // member.
    auto& points = *static_cast<std::vector<glm::vec3>*>(field->address(*spline));
    // Assigning here tells the spline nothing, so the tick below has to notice the change. With
    // the fraction at 1 the runner must end up on the new last point, 7 units along.
    points = {{0, 0, 0}, {0, 0, 7}};
    engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(spline->Length(), 7.0f);
    EXPECT_LT(Distance(RunnerPosition(), {0, 0, 7}), 1e-3f);
}

TEST_F(SplineScene, AFollowerWhoseSplineIsDestroyedStaysWhereItIs) {
    follower->SetFraction(0.5f);
    follower->SetFollowSpeed(6.5f);
    engine.Tick(kFrame);
    const glm::vec3 before = RunnerPosition();
    engine.Destroy(spline->Owner());
    // The spline still exists while this frame updates, so the runner takes one more step. That is
    // why the final check expects `after` to differ from `before`.
    engine.Tick(kFrame);  // destroyed at the end of this frame
    engine.Tick(kFrame);
    EXPECT_EQ(follower->GetSpline(), nullptr);
    const glm::vec3 after = RunnerPosition();
    engine.Tick(kFrame);
    // Compared exactly: with no spline left, nothing may touch the transform.
    EXPECT_EQ(RunnerPosition(), after);
    EXPECT_GT(Distance(after, before), 0.0f);
}

TEST_F(SplineScene, PositionerHoldsItsPlaceAndFollowsItsOffset) {
    SceneObject& prop = engine.CreateObject("Prop");
    auto* positioner = prop.AddComponent<SplinePositioner>();
    positioner->SetSpline(spline);
    positioner->SetFraction(0.25f);
    positioner->SetMotionOffset({-2.0f, 0.0f});
    // The sample depends on the fraction alone, so it stays valid for both offsets below.
    const SplineSample s = spline->Evaluate(0.25f);
    EXPECT_LT(Distance(prop.GetTransform().Position(), s.position - 2.0f * s.right), 1e-4f);
    engine.Tick(kFrame);
    // No tick follows before the check, so the setter itself has to move the object.
    positioner->SetMotionOffset({2.0f, 0.0f});
    EXPECT_LT(Distance(prop.GetTransform().Position(), s.position + 2.0f * s.right), 1e-4f);
    EXPECT_GT(glm::dot(prop.GetTransform().Forward(), s.tangent), 0.9999f);
}

// The positioner keeps its sample of the curve while nothing it depends on changed; after each
// of these changes its object stands exactly (bit for bit) where the spline itself places one.
TEST_F(SplineScene, APositionerPlacesAsTheSplineDoesAfterEachChangeOfItsCurveOrFraction) {
    SceneObject& prop = engine.CreateObject("Prop");
    auto* positioner = prop.AddComponent<SplinePositioner>();
    positioner->SetSpline(spline);
    positioner->SetFraction(0.25f);
    Spline* other = engine.CreateObject("Other").AddComponent<Spline>();
    other->SetPoints({{5, 0, 0}, {5, 0, 10}, {9, 0, 20}});
    const FieldInfo* fraction = positioner->Type().FindField("_fraction");
    ASSERT_NE(fraction, nullptr);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"offset only",
         [&] {
             positioner->SetMotionOffset({1.5f, 0.0f});
         }},
        {"fraction", [&] { positioner->SetFraction(0.6f); }},
        {"fraction written by address",
         [&] { *static_cast<float*>(fraction->address(*positioner)) = 0.7f; }},
        {"the points",
         [&] {
             spline->SetPoints({{0, 0, 0}, {4, 0, 9}, {0, 0, 18}});
         }},
        {"the spline object moved",
         [&] {
             spline->GetTransform().SetPosition({0, 0, 3});
         }},
        {"another spline", [&] { positioner->SetSpline(other); }},
        {"a fraction of -0 after 0",
         [&] {
             // Zero and minus zero compare equal, so a check for a changed fraction can miss this
             // second call; the placement still has to match the one the spline gives for minus
             // zero.
             positioner->SetFraction(0.0f);
             positioner->SetFraction(-0.0f);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        engine.Tick(kFrame);
        Transform& reference = engine.CreateObject("Reference").GetTransform();
        positioner->GetSpline()->Place(reference, positioner->Fraction(),
                                       positioner->MotionOffset());
        EXPECT_EQ(prop.GetTransform().Position(), reference.Position());
        EXPECT_EQ(prop.GetTransform().Rotation(), reference.Rotation());
    }
}

TEST_F(SplineScene, AFollowerPlacesAsTheSplineDoesWhenItsOffsetIsSetAroundItsUpdates) {
    // The runner sets its follower's offset every frame, before or after the follower's own
    // update moved it on: each placement must be the one the spline gives for the state then.
    follower->SetFollowSpeed(4.0f);
    Spline* other = engine.CreateObject("Other").AddComponent<Spline>();
    other->SetPoints({{5, 0, 0}, {5, 0, 10}, {9, 0, 20}});
    Transform& reference = engine.CreateObject("Reference").GetTransform();
    // Places the reference with the follower's current spline, fraction and offset, read at the
    // moment of the call, so it fits before and after a tick.
    const auto expectPlaced = [&] {
        follower->GetSpline()->Place(reference, follower->Fraction(), follower->MotionOffset());
        EXPECT_EQ(RunnerPosition(), reference.Position());
        EXPECT_EQ(runner->GetTransform().Rotation(), reference.Rotation());
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"offset after an update",
         [&] {
             follower->SetMotionOffset({1.5f, 0.25f});
         }},
        {"the same offset again",
         [&] {
             follower->SetMotionOffset({1.5f, 0.25f});
         }},
        {"fraction", [&] { follower->SetFraction(0.6f); }},
        {"the points",
         [&] {
             spline->SetPoints({{0, 0, 0}, {4, 0, 9}, {0, 0, 18}});
         }},
        {"the spline object moved",
         [&] {
             spline->GetTransform().SetPosition({0, 0, 3});
         }},
        {"another spline", [&] { follower->SetSpline(other); }},
        {"following stopped", [&] { follower->SetFollow(false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Setting the offset directly after the change, with no tick between, means this setter
        // must already see new points or a moved spline object. The shifts of +0.1 and -0.2 make
        // sure the offset really differs each time: 1.5 becomes 1.6, then 1.4.
        follower->SetMotionOffset(follower->MotionOffset() + glm::vec2(0.1f, 0.0f));
        expectPlaced();
        engine.Tick(kFrame);
        expectPlaced();
        follower->SetMotionOffset(follower->MotionOffset() - glm::vec2(0.2f, 0.0f));
        expectPlaced();
    }
}

// A first Bezier segment takes four points and each further one three more, so five points leave
// one over. The curve ends at the fourth point, which gives length 3, not 4. Reading the length
// and ticking twice must still log the message a single time.
TEST_F(SplineScene, ABezierSplineWithALeftOverPointWarnsOnce) {
    ScopedLogCapture log;
    spline->SetSplineType(SplineType::Bezier);
    spline->SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}});
    EXPECT_FLOAT_EQ(spline->Length(), 3.0f);
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_EQ(
        log.Count("Spline: Track: 1 Bezier point(s) do not complete a segment and are ignored"),
        1u);
}

// One row of the table below: a field, looked up by its type's and its own registered name, and
// the kind it must have.
struct FieldCase {
    const char* type;
    const char* field;
    FieldKind kind;
};

// Fields are found by these strings, so renaming a member or changing its kind breaks whatever
// sets it by name; this table makes such a change visible.
TEST(SplineTypes, RegisterTheFieldsThatTemplatesSet) {
    RegisterSplineTypes();
    RegisterSplineTypes();  // idempotent
    const FieldCase cases[] = {
        {"Spline", "_points", FieldKind::List},
        {"Spline", "_type", FieldKind::Enum},
        {"Spline", "_closed", FieldKind::Bool},
        {"SplineFollower", "_spline", FieldKind::Ref},
        {"SplineFollower", "_follow", FieldKind::Bool},
        {"SplineFollower", "_followSpeed", FieldKind::Float},
        {"SplineFollower", "_followMode", FieldKind::Enum},
        {"SplineFollower", "_motionOffset", FieldKind::Vec2},
        {"SplineFollower", "_fraction", FieldKind::Float},
        {"SplinePositioner", "_spline", FieldKind::Ref},
        {"SplinePositioner", "_fraction", FieldKind::Float},
        {"SplinePositioner", "_motionOffset", FieldKind::Vec2},
    };
    for (const FieldCase& c : cases) {
        const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
        // The lookups must stop the test on null, since the lines after them dereference the
        // result.
        ASSERT_NE(type, nullptr) << c.type;
        const FieldInfo* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr) << c.type << "." << c.field;
        EXPECT_EQ(field->kind, c.kind) << c.type << "." << c.field;
        EXPECT_TRUE(field->serialized) << c.type << "." << c.field;
    }
    EXPECT_EQ(EnumName(SplineType::CatmullRom), "CatmullRom");
    EXPECT_EQ(EnumName(FollowMode::Uniform), "Uniform");
}

}  // namespace
}  // namespace engine::testing
