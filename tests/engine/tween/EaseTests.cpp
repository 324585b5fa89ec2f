// Easing curves: known values, exact ends, and the identities that tie each family together.
#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"
#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// The curve name and progress are added to the failure message because all cases share this one
// body.
TEST_P(EaseValues, MatchesTheStandardCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EnumName(c.ease) << " at " << c.t;
}

// The values follow from the curve formulas. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
// InCirc at 0.5 is 1 - sqrt(0.75) = 0.1339746. Back and Elastic leave the range 0 to 1 on purpose,
// so results such as -0.25 and 1.25 are right.
INSTANTIATE_TEST_SUITE_P(
    KnownPoints, EaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
        EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 0.25f, 0.4375f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InSine, 0.5f, 0.2928932f}, EaseCase{Ease::OutSine, 0.5f, 0.7071068f},
        EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
        EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InCirc, 0.5f, 0.1339746f}, EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},
        EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
        EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::OutElastic, 0.1f, 1.25f},
        EaseCase{Ease::InElastic, 0.9f, -0.25f},
        // Unset is the documented default, quadratic ease-out.
        EaseCase{Ease::Unset, 0.5f, 0.75f}));

// The parameter is an int because the range generator below counts through numbers; Curve turns it
// back into the enum.
class EveryEase : public ::testing::TestWithParam<int> {
protected:
    Ease Curve() const { return static_cast<Ease>(GetParam()); }
};

// The comparisons are exact because a tween has to land on its end value. The plain exponential
// formula gives about 0.001 at progress 0, so such curves need their ends treated separately.
TEST_P(EveryEase, EndsAreExactAndOutOfRangeProgressIsClamped) {
    EXPECT_EQ(EvaluateEase(Curve(), 0.0f), 0.0f) << EnumName(Curve());
    EXPECT_EQ(EvaluateEase(Curve(), 1.0f), 1.0f) << EnumName(Curve());
    EXPECT_EQ(EvaluateEase(Curve(), -0.5f), 0.0f) << EnumName(Curve());
    EXPECT_EQ(EvaluateEase(Curve(), 1.5f), 1.0f) << EnumName(Curve());
}

TEST_P(EveryEase, HasAName) {
    EXPECT_TRUE(EnumIsDefined(Curve()));
}

// Range excludes its upper bound, hence the + 1. The span relies on the enumerators being
// contiguous from Unset to InOutBounce; a curve placed outside it would not be tested.
INSTANTIATE_TEST_SUITE_P(AllCurves, EveryEase,
                         ::testing::Range(static_cast<int>(Ease::Unset),
                                          static_cast<int>(Ease::InOutBounce) + 1));

/// The families In / Out / InOut: Out(t) = 1 - In(1 - t), and InOut is In at double speed on the
/// first half, point-symmetric about (0.5, 0.5). A sign or offset slip in any formula breaks one.
struct Family {
    // The order matters, since the cases below fill these members by position.
    Ease in, out, inOut;
};

class EaseFamilies : public ::testing::TestWithParam<Family> {};

// The samples run 0.05, 0.15 and so on up to 0.95, which steps around the midpoint, so that is
// checked on its own at the end. For the quadratic family at 0.25, InOut gives 0.125, which is
// half of In at 0.5.
TEST_P(EaseFamilies, OutMirrorsInAndInOutJoinsThem) {
    const Family& f = GetParam();
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
        EXPECT_NEAR(EvaluateEase(f.out, t), 1.0f - EvaluateEase(f.in, 1.0f - t), 1e-5f)
            << EnumName(f.out) << " at " << t;
        EXPECT_NEAR(EvaluateEase(f.inOut, t), 1.0f - EvaluateEase(f.inOut, 1.0f - t), 1e-5f)
            << EnumName(f.inOut) << " at " << t;
        // Beyond the midpoint the doubled progress would exceed 1 and be clamped, so the second
        // half is covered by the symmetry check alone.
        if (t < 0.5f) {
            EXPECT_NEAR(EvaluateEase(f.inOut, t), 0.5f * EvaluateEase(f.in, 2.0f * t), 1e-5f)
                << EnumName(f.inOut) << " at " << t;
        }
    }
    EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 1e-6f) << EnumName(f.inOut);
}

// Back and Elastic are not listed: their usual InOut forms use a larger overshoot or a longer
// period, so they are not simply In at double speed.
INSTANTIATE_TEST_SUITE_P(Families, EaseFamilies,
                         ::testing::Values(Family{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                                           Family{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                                           Family{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                                           Family{Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                                           Family{Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
                                           Family{Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
                                           Family{Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
                                           Family{Ease::InBounce, Ease::OutBounce,
                                                  Ease::InOutBounce}));

// The first optional argument is the overshoot for Back and the amplitude for Elastic; the second
// is the Elastic period. With no overshoot, InBack at 0.5 is 0.5 cubed, or 0.125.
TEST(EaseParameters, BackOvershootAndElasticShapeAreHonoured) {
    // No overshoot turns Back into a plain cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // More overshoot pulls the start further below zero, so the larger setting gives the smaller
    // value.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f), EvaluateEase(Ease::InBack, 0.3f));
    // A bigger amplitude swings further past the end.
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f, 2.0f, 0.3f),
              EvaluateEase(Ease::OutElastic, 0.1f, 1.0f, 0.3f));
    // The standard period is the one used when none is given.
    EXPECT_EQ(EvaluateEase(Ease::OutElastic, 0.37f, 1.0f, 0.3f),
              EvaluateEase(Ease::OutElastic, 0.37f));
}

}  // namespace
}  // namespace engine
