/*
 * Checks the two-way mapping between layer names and the numbers 0 to 31, the bit masks built from
 * names, and loading the mapping from JSON. Most tests fill a fresh table through Define; one
 * reads the layers file in the repository's content folder, and the last feeds in faulty text and
 * checks where the error points.
 */
#include <gtest/gtest.h>

#include "engine/data/LayerTable.h"
#include "tests/engine/data/DataTestTypes.h"

namespace engine::testing {
namespace {

TEST(LayerTable, DefaultIsLayerZeroAndUnknownNamesAreMinusOne) {
    LayerTable layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.LayerToName(0), "Default");
    EXPECT_EQ(layers.NameToLayer("Positive"), -1);
    EXPECT_EQ(layers.NameToLayer(""), -1);
    // Layer 7 is valid but unnamed, while 32 and -1 are out of range; the caller gets an empty
    // name for all three.
    EXPECT_EQ(layers.LayerToName(7), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.LayerToName(-1), "");
}

TEST(LayerTable, DefineRefusesBadLayersAndNamesTakenByAnotherLayer) {
    LayerTable layers;
    EXPECT_TRUE(layers.Define(8, "Positive"));
    EXPECT_TRUE(layers.Define(8, "Positive"));  // the same again is fine
    // The name already belongs to layer 8, and a name can stand for one layer only.
    EXPECT_FALSE(layers.Define(9, "Positive"));
    EXPECT_FALSE(layers.Define(32, "High"));
    EXPECT_FALSE(layers.Define(-1, "Low"));
    EXPECT_FALSE(layers.Define(10, ""));
    EXPECT_TRUE(layers.Define(31, "Last"));
    EXPECT_EQ(layers.NameToLayer("Last"), 31);
}

TEST(LayerTable, MaskOfSetsOneBitPerKnownName) {
    LayerTable layers;
    ASSERT_TRUE(layers.Define(8, "Positive"));
    ASSERT_TRUE(layers.Define(31, "Last"));
    // "Unknown" adds no bit and does not spoil the others. The expected mask is 1 + 256 +
    // 2147483648; the unsigned 1u keeps the shift by 31 within the type.
    EXPECT_EQ(layers.MaskOf({"Default", "Positive", "Last", "Unknown"}),
              (1u << 0) | (1u << 8) | (1u << 31));
    EXPECT_EQ(layers.MaskOf({}), 0u);
}

TEST(LayerTable, TheShippedLayersFileNamesTheLayersTheGameUses) {
    LayerTable layers;
    LoadError error;
    const auto file = SourceRoot() / "content" / "layers.json";
    ASSERT_TRUE(layers.LoadFile(file, error)) << error.ToString();
    // Apart from Default, the test asks only that the names exist, so the file may renumber them.
    for (const char* name : {"Default", "UI", "Positive", "Negative", "Player", "Enemy"})
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
}

TEST(LayerTable, ABadFileNamesThePlaceAndChangesNothing) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers": {"Positive": 8, "Negative": 32}})", "/layers/Negative", "0 to 31"},
        // Keys are taken in name order, so "Alpha" is named first.
        {R"({"layers": {"Beta": 8, "Alpha": 8}})", "/layers/Beta", "already named \"Alpha\""},
        {R"({"layers": {"Ground": 0}})", "/layers/Ground", "always \"Default\""},
        {R"({"layers": {"a/b": "x"}})", "/layers/a~1b", "0 to 31"},
        {R"({"layers": [1, 2]})", "/layers", "expected an object"},
        {R"({"levels": {}})", "", "\"layers\""},
        {R"({"layers": )", "", "invalid JSON"},
    };
    for (const Case& c : cases) {
        LayerTable layers;
        LoadError error;
        EXPECT_FALSE(layers.LoadText(c.text, "layers.json", error)) << c.text;
        EXPECT_EQ(error.file, "layers.json");
        // The pointer follows JSON Pointer rules: a "/" inside a key is written "~1", so the key
        // "a/b" becomes "/layers/a~1b", and an empty pointer means the whole document.
        EXPECT_EQ(error.pointer, c.pointer) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        // In the first case Positive has the valid number 8, yet the name must stay unknown
        // because the file as a whole was refused.
        EXPECT_EQ(layers.NameToLayer("Positive"), -1) << c.text;
    }
}

}  // namespace
}  // namespace engine::testing
