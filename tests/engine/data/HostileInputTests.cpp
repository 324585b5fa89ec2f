// Documents written to break the loader: numbers beyond every range, nesting thousands deep,
// sizes that would allocate gigabytes, colours outside 0-1. Each must end in a LoadError that
// names the file, the pointer and what was expected, and build nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "tests/engine/data/DataTestTypes.h"

namespace engine::testing {
namespace {

// Returns an empty string when `times` is zero or less.
std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

/// A document with `levels` objects nested as children below one root.
/// `leaf` is the deepest object.
std::string NestedChildren(int levels, std::string_view leaf = "{}") {
    // Gives `levels` + 1 objects in a line, the leaf included. In JSON nesting that is 2 ×
    // `levels` + 3: the document and its "objects" array, two for each wrapper, and one for the
    // leaf object.
    return R"({"objects": [)" + Repeat(R"({"children": [)", levels) + std::string(leaf) +
           Repeat("]}", levels) + "]}";
}

// `fields` is raw JSON, the members without their braces, and goes in unescaped, so a case can
// carry numbers and arrays that no C++ value would hold. The fields end up under the pointer in
// FIELDS.
std::string WithField(std::string_view type, std::string_view fields) {
    return R"({"objects": [{"components": [{"type": ")" + std::string(type) + R"(", "fields": {)" +
           std::string(fields) + "}}]}]}";
}

struct HostileCase {
    const char* name;
    std::string text;
    std::string pointer;
    std::string message;  ///< the whole message, or its start when it ends in "..."
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it a failure
// would dump the object's bytes instead of the case's name.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileDocuments : public ::testing::TestWithParam<HostileCase> {
protected:
    // The documents come from SetDocumentText, so the tests need nothing from the folder named
    // here.
    HostileDocuments() : library(FixturePath("none")) { RegisterDataTestTypes(); }
    ContentLibrary library;
    Engine engine;
};

TEST_P(HostileDocuments, EndInALoadErrorAndBuildNothing) {
    const HostileCase& c = GetParam();
    library.SetDocumentText("s.json", c.text);
    LoadError error;
    EXPECT_FALSE(library.BuildDocument(engine, "s.json", nullptr, error));
    EXPECT_EQ(error.file, "s.json");
    EXPECT_EQ(error.pointer, c.pointer);
    // A trailing "..." is cut off (three characters) and the rest must match the start of the
    // message; otherwise the whole message must match. The unbraced if and else pair up correctly
    // because gtest's macros guard against a dangling else.
    if (c.message.ends_with("..."))
        EXPECT_EQ(error.message.rfind(c.message.substr(0, c.message.size() - 3), 0), 0u)
            << error.message;
    else
        EXPECT_EQ(error.message, c.message);
    // A refused document must not leave half-built objects in the engine.
    EXPECT_TRUE(engine.RootObjects().empty());
}

const std::string FIELDS = "/objects/0/components/0/fields";

// The pointer tells which stage refuses. 1e400 does not fit a double, so the parser stops at a
// line and column and the pointer is empty; 1e39 fits a double but not a float, so the field's own
// check refuses it and names the field. For 5000 nested children, the opening takes 13 characters
// and two levels, then each wrapper takes 14 characters and two levels: after 31 wrappers the
// depth is 64 at column 447, and the brace at column 448 is one too many.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileDocuments,
    ::testing::Values(
        HostileCase{"NumberBeyondADouble", WithField("Everything", R"("speed": 1e400)"), "",
                    "number out of range at line 1, column 73: expected a number within the "
                    "range of a double (about ±1.8e308)"},
        HostileCase{"NegativeNumberBeyondADouble",
                    R"({"objects": [{"transform": {"position": [0, -1e400, 0]}}]})", "",
                    "number out of range at line 1, column 45: ..."},
        HostileCase{"NumberBeyondAFloat", WithField("Everything", R"("speed": 1e39)"),
                    FIELDS + "/speed",
                    "expected a number within the range of a float (about ±3.4e38) for field "
                    "\"speed\" of Everything"},
        HostileCase{"PositionBeyondAFloat",
                    R"({"objects": [{"transform": {"position": [0, 1e39, 0]}}]})",
                    "/objects/0/transform/position/1",
                    "expected a number within the range of a float (about ±3.4e38)"},
        HostileCase{"UniformScaleBeyondAFloat", R"({"objects": [{"transform": {"scale": -4e38}}]})",
                    "/objects/0/transform/scale",
                    "expected a number within the range of a float (about ±3.4e38)"},
        HostileCase{"ColourChannelAboveOne", WithField("Everything", R"("tint": [1.5, 0, 0])"),
                    FIELDS + "/tint/0",
                    "expected a colour channel from 0 to 1 for field \"tint\" of Everything, "
                    "found 1.5"},
        HostileCase{"NegativeAlpha", WithField("Everything", R"("tint": [0, 0, 0, -0.25])"),
                    FIELDS + "/tint/3",
                    "expected a colour channel from 0 to 1 for field \"tint\" of Everything, "
                    "found -0.25"},
        HostileCase{"CountAtTheTopOfTheIntegerRange",
                    WithField("Emitter", R"("capacity": 2147483647)"), FIELDS + "/capacity",
                    "expected a whole number from 0 to 1000 for field \"capacity\" of Emitter, "
                    "found 2147483647"},
        HostileCase{"NegativeCount", WithField("Emitter", R"("capacity": -1)"),
                    FIELDS + "/capacity",
                    "expected a whole number from 0 to 1000 for field \"capacity\" of Emitter, "
                    "found -1"},
        HostileCase{"CountInAListAboveItsMaximum", WithField("Emitter", R"("bursts": [5, 101])"),
                    FIELDS + "/bursts/1",
                    "expected a whole number from 0 to 100 for field \"bursts\" of Emitter, "
                    "found 101"},
        HostileCase{"ChildrenThousandsDeep", NestedChildren(5000), "",
                    "nesting too deep at line 1, column 448: expected at most 64 nested arrays "
                    "and objects"},
        HostileCase{
            "ArraysThousandsDeep",
            WithField("Everything", R"("weights": )" + Repeat("[", 4000) + Repeat("]", 4000)), "",
            "nesting too deep at line 1, column ..."}),
    [](const ::testing::TestParamInfo<HostileCase>& param) {
        // gtest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite.
        return std::string(param.param.name);
    });

TEST(JsonDepth, SixtyFourLevelsAreReadAndOneMoreIsRefused) {
    RegisterDataTestTypes();
    ContentLibrary library(FixturePath("none"));
    // The document's own object, "objects" and the root make three levels; each child two.
    library.SetDocumentText("ok.json", NestedChildren(30));    // 63 levels
    library.SetDocumentText("deep.json", NestedChildren(31));  // 65 levels
    Engine engine;
    LoadError error;
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(library.BuildDocument(engine, "ok.json", nullptr, error, &roots))
        << error.ToString();
    // Walks down the first child of each object. 30 wrappers and the leaf make 31 objects, so
    // there are 30 steps from the root to the bottom.
    int depth = 0;
    for (Transform* at = &roots[0]->GetTransform(); at->ChildCount() > 0; at = at->Child(0))
        ++depth;
    EXPECT_EQ(depth, 30);
    EXPECT_FALSE(library.ValidateDocument("deep.json", error));
    EXPECT_EQ(error.message.rfind("nesting too deep at line 1, column ", 0), 0u) << error.message;

    LayerTable layers;
    // NestedChildren makes odd depths only (63, then 65), so the limit of 64 itself is tried here:
    // the document's object and 63 arrays. The parser accepts the text, and the refusal that
    // follows is about the type of "layers".
    const std::string layersAt64 = R"({"layers": )" + Repeat("[", 63) + Repeat("]", 63) + "}";
    EXPECT_FALSE(layers.LoadText(layersAt64, "layers.json", error));
    EXPECT_EQ(error.ToString(),
              "layers.json: /layers: expected an object of layer names to "
              "numbers, found an array");
    // One array more. `{"layers": ` takes 11 characters, so the 64th bracket, which opens level
    // 65, stands at column 75.
    const std::string layersAt65 = R"({"layers": )" + Repeat("[", 64) + Repeat("]", 64) + "}";
    EXPECT_FALSE(layers.LoadText(layersAt65, "layers.json", error));
    EXPECT_EQ(error.ToString(),
              "layers.json: nesting too deep at line 1, column 75: expected at "
              "most 64 nested arrays and objects");
}

TEST(HostileValues, AQuaternionNearTheFloatLimitIsStillNormalised) {
    RegisterDataTestTypes();
    ContentLibrary library(FixturePath("none"));
    // The order is x, y, z, w. 3e38 fits a float but its square does not, nor does the length of
    // about 4.2e38. A length worked out in floats would be infinite and would turn the rotation
    // into zeros.
    library.SetDocumentText("q.json",
                            R"({"objects": [{"transform": {"rotation": [0, 3e38, 0, 3e38]}}]})");
    Engine engine;
    LoadError error;
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(library.BuildDocument(engine, "q.json", nullptr, error, &roots))
        << error.ToString();
    const glm::quat q = roots[0]->GetTransform().LocalRotation();
    // Two equal parts of a unit quaternion are each 1/√2.
    EXPECT_NEAR(q.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(q.w, 0.70710678f, 1e-6f);
}

TEST(ObjectDepth, TemplatesPlacingTemplatesCannotNestWithoutBound) {
    RegisterDataTestTypes();
    ContentLibrary library(FixturePath("none"));
    // Each file nests 25 levels and places the next at the bottom: 26, 51, 76, 101 levels.
    for (int k = 0; k < 5; ++k)
        library.SetDocumentText(
            "t" + std::to_string(k) + ".json",
            NestedChildren(25, R"({"template": "t)" + std::to_string(k + 1) + R"(.json"})"));
    // The bottom of the chain, one level high. An object that places a template adds no level of
    // its own, so t4 counts 25 + 1 = 26. Each file's JSON is 53 levels deep, under the parser's
    // limit, so the object limit is what is tested.
    library.SetDocumentText("t5.json", R"({"objects": [{}]})");
    LoadError error;
    // t2 comes to 76 levels, within the limit of 100.
    EXPECT_TRUE(library.ValidateDocument("t2.json", error)) << error.ToString();
    // t0 would come to 126 levels, but the error names t1, which at 101 is already over the limit
    // by itself.
    EXPECT_FALSE(library.ValidateDocument("t0.json", error));
    EXPECT_EQ(error.ToString(),
              "t1.json: /objects/0: objects nested more than 100 levels deep, counting the "
              "templates placed in them: expected at most 100 levels of objects");
}

TEST(LayerTable, AFileWithoutDefaultOrWithAnUnknownKeyIsRefused) {
    // Here the expected text is the whole message, file name included. Column 33 is where 5e400
    // starts.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"layers": {"UI": 5}})",
         "layers.json: /layers: expected \"Default\": 0 among the layers"},
        {R"({"layers": {"Default": 0}, "masks": {}})",
         "layers.json: /masks: unknown key \"masks\" in the layer table (expected \"layers\")"},
        {R"({"layers": {"Default": 0, "UI": 5e400}})",
         "layers.json: number out of range at line 1, column 33: expected a number within the "
         "range of a double (about ±1.8e308)"},
    };
    for (const auto& c : cases) {
        LayerTable layers;
        LoadError error;
        EXPECT_FALSE(layers.LoadText(c.text, "layers.json", error)) << c.text;
        EXPECT_EQ(error.ToString(), c.error);
    }
    LayerTable layers;
    LoadError error;
    // Keys that start with "//" pass as comments, both beside "layers" and among the layers, where
    // a string would otherwise stand in place of a number.
    EXPECT_TRUE(layers.LoadText(R"({"// why": "comments are fine", "layers": {"Default": 0,
        "// UI": "and here", "UI": 5}})",
                                "layers.json", error))
        << error.ToString();
    EXPECT_EQ(layers.NameToLayer("UI"), 5);
}

}  // namespace
}  // namespace engine::testing
