// HSB colours: conversions and interpolation.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/extensions/Vector3Extensions.h"
#include "framework/utility/HSBColor.h"

namespace tz::vesk::framework::utility::testing {
namespace {

// Checks that HSB colours convert to and from RGB, interpolate and print as expected, and that the
// serialisable vector survives conversion both ways. The conversion and interpolation tests walk
// tables of named cases and hand the name to the comparison, so a failing row identifies itself.
// Hue is a fraction of a full turn, which is why degrees in the tables are divided by 360. The two
// helpers compare differently: HSB values by a few float steps, RGB channels by an absolute
// margin.
void ExpectHsb(const HSBColor& actual, const HSBColor& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.h, expected.h) << what;
    EXPECT_FLOAT_EQ(actual.s, expected.s) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// The colour channels get an absolute margin because a channel expected to be 0 may come back as a
// tiny residue, which the relative comparison would reject. Alpha is expected unchanged from the
// input, so the tighter check fits it.
void ExpectColor(const engine::Color& actual, const engine::Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Magenta lies 60 degrees before red, so its hue must come out as 360 - 60 = 300 degrees, not -60.
// Grey and black have no hue of their own and are expected to report 0 for both hue and
// saturation.
TEST(HSBColor, FromColor) {
    const struct {
        const char* name;
        engine::Color rgb;
        HSBColor expected;
    } cases[] = {
        {"red", {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"green", {0, 1, 0, 1}, {120.0f * (1.0f / 360.0f), 1, 1, 1}},
        {"blue", {0, 0, 1, 1}, {240.0f * (1.0f / 360.0f), 1, 1, 1}},
        {"magenta wraps below zero", {1, 0, 1, 1}, {300.0f * (1.0f / 360.0f), 1, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {"black keeps alpha", {0, 0, 0, 0.25f}, {0, 0, 0, 0.25f}},
        {"green wins a tie with red", {1, 1, 0, 1}, {60.0f * (1.0f / 360.0f), 1, 1, 1}},
    };
    for (const auto& c : cases) ExpectHsb(HSBColor::FromColor(c.rgb), c.expected, c.name);
}

// The hue rows sample the middle of each 60-degree sixth: at 30 degrees, halfway from red to
// yellow, green is 30 / 60 = 0.5. A hue of exactly 1 still gives red, but 1.5 is not wrapped round
// to 0.5.
TEST(HSBColor, ToColorRowsGreyAndOutOfRange) {
    const struct {
        const char* name;
        HSBColor hsb;
        engine::Color expected;
    } cases[] = {
        {"grey when unsaturated", {0.7f, 0, 0.3f, 0.5f}, {0.3f, 0.3f, 0.3f, 0.5f}},
        {"red", {0, 1, 1, 1}, {1, 0, 0, 1}},
        {"orange, first row", {30.0f / 360.0f, 1, 1, 1}, {1, 0.5f, 0, 1}},
        {"second row", {90.0f / 360.0f, 1, 1, 1}, {0.5f, 1, 0, 1}},
        {"third row", {150.0f / 360.0f, 1, 1, 1}, {0, 1, 0.5f, 1}},
        {"fourth row", {210.0f / 360.0f, 1, 1, 1}, {0, 0.5f, 1, 1}},
        {"fifth row", {270.0f / 360.0f, 1, 1, 1}, {0.5f, 0, 1, 1}},
        {"sixth row", {330.0f / 360.0f, 1, 1, 1}, {1, 0, 0.5f, 1}},
        {"a full turn is red", {1, 1, 1, 1}, {1, 0, 0, 1}},
        {"beyond a full turn is black", {1.5f, 1, 1, 0.75f}, {0, 0, 0, 0.75f}},
        {"brightness clamped, alpha not", {0, 0, 2, 3}, {1, 1, 1, 3}},
    };
    for (const auto& c : cases) ExpectColor(HSBColor::ToColor(c.hsb), c.expected, c.name);

    const engine::Color sample{0.643137f, 0.321568f, 0.329411f, 1.0f};
    ExpectColor(HSBColor(sample).ToColor(), sample, "round trip");
}

TEST(HSBColor, LerpTurnsTheShortWayAndClamps) {
    const HSBColor black(0.3f, 0.9f, 0.0f, 1.0f);
    const HSBColor blue(2.0f / 3.0f, 0.8f, 0.6f, 0.5f);
    const HSBColor grey(0.1f, 0.0f, 0.5f, 1.0f);
    const struct {
        const char* name;
        HSBColor a, b;
        float t;
        HSBColor expected;
    } cases[] = {
        {"from black takes the other hue and saturation",
         black,
         blue,
         0.5f,
         {2.0f / 3.0f, 0.8f, 0.3f, 0.75f}},
        {"to black keeps the first hue and saturation",
         blue,
         black,
         0.5f,
         {2.0f / 3.0f, 0.8f, 0.3f, 0.75f}},
        {"from grey takes the other hue", grey, blue, 0.5f, {2.0f / 3.0f, 0.4f, 0.55f, 0.75f}},
        {"0.9 to 0.1 passes red", {0.9f, 1, 1, 1}, {0.1f, 1, 1, 1}, 0.5f, {1, 1, 1, 1}},
        {"0.1 to 0.9 passes red backwards", {0.1f, 1, 1, 1}, {0.9f, 1, 1, 1}, 0.5f, {0, 1, 1, 1}},
        {"t above 1 is the second colour", grey, blue, 2.0f, {2.0f / 3.0f, 0.8f, 0.6f, 0.5f}},
        {"t below 0 is the first colour", {0.2f, 1, 1, 1}, blue, -1.0f, {0.2f, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const HSBColor got = HSBColor::Lerp(c.a, c.b, c.t);
        EXPECT_NEAR(got.h, c.expected.h, 1e-6f) << c.name;
        EXPECT_NEAR(got.s, c.expected.s, 1e-6f) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.name;
    }
    // Red is 0 degrees and blue 240, so the short way goes backwards through 120 degrees; halfway
    // is -60, that is 300, magenta.
    ExpectColor(HSBColor::LerpViaHSB({1, 0, 0, 1}, {0, 0, 1, 1}, 0.5f), {1, 0, 1, 1},
                "red to blue through magenta");
}

TEST(HSBColor, TextAndSampleLog) {
    EXPECT_EQ(HSBColor(0.5f, 0.25f, 1.0f, 0.1f).ToString(), "H:0.5 S:0.25 B:1");
    engine::ScopedLogCapture log;
    HSBColor::Test();
    ASSERT_EQ(log.Entries().size(), 7u);
    EXPECT_EQ(log.Entries()[0].message, "red: H:0 S:1 B:1");
    EXPECT_EQ(log.Entries()[3].message, "grey: H:0 S:0 B:0.5");
    EXPECT_EQ(log.Entries()[4].message, "white: H:0 S:0 B:1");
    // A search anchored at position 0 makes this a prefix test, leaving the text after the bracket
    // unchecked.
    EXPECT_EQ(log.Entries()[6].message.rfind(
                  "164,82,84   .... 0.643137f, 0.321568f, 0.329411f  :RGBA(", 0),
              0u);
}

TEST(SerializableVector3, ConvertsBothWays) {
    const glm::vec3 v{1.5f, -2.0f, 3.25f};
    const SerializableVector3 s = extensions::Vector3Extensions::FromVector3(v);
    EXPECT_EQ(s, SerializableVector3(1.5f, -2.0f, 3.25f));
    EXPECT_EQ(extensions::Vector3Extensions::ToVector3(s), v);
}

}  // namespace
}  // namespace tz::vesk::framework::utility::testing
