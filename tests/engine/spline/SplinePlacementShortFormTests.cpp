// Wobble engine — the short form of placements along a spline ("along": rows and repeats) is
// loaded into the same objects as the entries written out one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLibrary.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePlacement.h"
#include "engine/spline/SplineTypes.h"

namespace engine::testing {
namespace {

/// A gem with a spline of its own that its follower names by id: every copy must follow its
/// own spline, so each copy's ids have to stay private to it.
constexpr const char* kGem = R"({"objects": [{"name": "Gem", "components": [
  {"type": "Spline", "id": "own"}, {"type": "SplineFollower", "fields": {"_spline": {"ref": "own"}}}]}]})";

// Builds a level whose first child is a straight track of 100 units with the id "track". The
// entries follow as further children, so the first one has the pointer /objects/0/children/1. They
// come after a comma, so at least one entry is needed, and several must be separated by commas.
std::string LevelWith(const std::string& entries) {
    return R"({"objects": [{"name": "Level", "children": [
  {"id": "track", "name": "Track", "components": [{"type": "Spline", "fields": {"_points": [[0, 0, 0], [0, 0, 50], [0, 0, 100]]}}]},
  )" + entries +
           "]}]}";
}

// Holds the documents as text in the content library and builds them into an engine of its own.
class ShortFormTest : public ::testing::Test {
protected:
    ShortFormTest() {
        RegisterSplineTypes();
        content.SetDocumentText("gem.json", kGem);
    }
    // Objects are destroyed while all members still exist, before the engine and then the content
    // library go, in reverse order of declaration.
    ~ShortFormTest() override { engine.DestroyAllNow(); }

    // Replaces the level document and only validates it, without building objects. The returned
    // flag is dropped because the tests compare the message, which is empty for a valid document.
    LoadError Load(const std::string& entries) {
        content.SetDocumentText("level.json", LevelWith(entries));
        LoadError error;
        (void)content.ValidateDocument("level.json", error);
        return error;
    }

    // The directory need not exist, since both documents used here are set as text.
    ContentLibrary content{"/nonexistent-wobble-content"};
    Engine engine;
};

// Covers a numbered repeat, a row at one distance, a single placement, a repeat combined with a
// row, and a repeat with fractional spacing. Each is checked for names, order, place in the source
// document, and the spline the placement is bound to.
TEST_F(ShortFormTest, RowsAndRepeatsBecomeOnePlacementEachInOrder) {
    content.SetDocumentText("level.json", LevelWith(R"(
  {"template": "gem.json", "name": "Gem", "along": {"spline": "track", "from": 10, "to": 16, "every": 3, "offset": 1.5, "numberFrom": 4}},
  {"template": "gem.json", "name": "Post", "along": {"spline": "track", "at": 20, "offsets": [-2, 0, [2, 0.5]]}},
  {"name": "Sign", "along": {"spline": "track", "at": 30}},
  {"template": "gem.json", "name": "Grid", "along": {"spline": "track", "from": 40, "to": 44, "every": 4, "offsets": [-1, 1]}},
  {"name": "Dot", "along": {"spline": "track", "from": 0.1, "to": 0.7, "every": 0.2}})"));
    LoadError error;
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(content.BuildDocument(engine, "level.json", nullptr, error, &roots))
        << error.ToString();
    // The level is the single root, and its child 0 is the track, so the expanded objects start at
    // child 1.
    const Transform& level = roots.front()->GetTransform();
    const Spline* track = level.Child(0)->Owner().GetComponent<Spline>();

    struct Expected {
        const char* name;
        float distance;
        glm::vec2 offset;
        const char* pointer;
    };
    // A repeat includes both ends: 10 to 16 every 3 gives 10, 13 and 16, named from 4 on because
    // of "numberFrom", while other names count from 1. A row runs through its offsets at one
    // distance before the next distance starts, so Grid has both offsets at 40, then both at 44. A
    // plain number is a sideways offset with height 0, and a single placement keeps its name
    // without a number.
    const std::vector<Expected> expected = {
        {"Gem4", 10, {1.5f, 0}, "/objects/0/children/1"},
        {"Gem5", 13, {1.5f, 0}, "/objects/0/children/1"},
        {"Gem6", 16, {1.5f, 0}, "/objects/0/children/1"},
        {"Post1", 20, {-2, 0}, "/objects/0/children/2"},
        {"Post2", 20, {0, 0}, "/objects/0/children/2"},
        {"Post3", 20, {2, 0.5f}, "/objects/0/children/2"},
        {"Sign", 30, {0, 0}, "/objects/0/children/3"},
        {"Grid1", 40, {-1, 0}, "/objects/0/children/4"},
        {"Grid2", 40, {1, 0}, "/objects/0/children/4"},
        {"Grid3", 44, {-1, 0}, "/objects/0/children/4"},
        {"Grid4", 44, {1, 0}, "/objects/0/children/4"},
        // (0.7 - 0.1) / 0.2 falls just short of 3 in binary: the last dot is still meant.
        {"Dot1", 0.1f, {0, 0}, "/objects/0/children/5"},
        {"Dot2", 0.3f, {0, 0}, "/objects/0/children/5"},
        {"Dot3", 0.5f, {0, 0}, "/objects/0/children/5"},
        {"Dot4", 0.7f, {0, 0}, "/objects/0/children/5"},
    };
    // The entries expand to 3, 3, 1, 4 and 4 objects, 15 in all, and the track makes 16. The loop
    // below indexes children by this count, so a mismatch has to stop the test here.
    ASSERT_EQ(level.ChildCount(), expected.size() + 1);
    std::vector<std::string> pointers;
    // Gives one pointer for each child that was built, so copies from the same entry share a
    // pointer and an object can be traced back to the entry it came from.
    ASSERT_TRUE(content.RootChildPointers("level.json", pointers, error)) << error.ToString();
    ASSERT_EQ(pointers.size(), level.ChildCount());
    EXPECT_EQ(pointers[0], "/objects/0/children/0");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        const SceneObject& object = level.Child(i + 1)->Owner();
        EXPECT_EQ(object.Name(), e.name);
        EXPECT_EQ(pointers[i + 1], e.pointer);
        // The placement comes after the object's own components, as in the written-out form.
        const auto& components = object.Components();
        ASSERT_FALSE(components.empty());
        // The placement must be the last component. For a gem that means after its own spline and
        // follower.
        const auto* placement = dynamic_cast<const SplinePlacement*>(components.back().get());
        ASSERT_NE(placement, nullptr);
        // A gem also carries a spline, so this shows that "track" was resolved in the level and
        // not to the copy's own spline.
        EXPECT_EQ(placement->GetSpline(), track);
        EXPECT_FLOAT_EQ(placement->Distance(), e.distance);
        EXPECT_EQ(placement->Offset(), e.offset);
        // Sign and Dot have no template and so no follower. For the gems, the follower must point
        // at the spline on the same object, not at another copy's, although all copies use the id
        // "own".
        if (const auto* follower = object.GetComponent<SplineFollower>()) {
            EXPECT_EQ(follower->GetSpline(), object.GetComponent<Spline>()) << "its own spline";
        }
    }
}

// Each message is compared whole, including the pointer to the faulty spot. A wrong value is
// reported at its key, while a missing key or too many objects is reported at "along" itself, as
// there is no single key to blame.
TEST_F(ShortFormTest, FaultsNameThePlaceInTheShortForm) {
    const std::string at = "level.json: /objects/0/children/1";
    struct Case {
        const char* what;
        std::string along;
        std::string error;
    };
    // The limit of 1000 objects is tested twice. The repeat up to 1e9 exceeds it alone; the one
    // from 0 to 99 gives 100 distances, which is allowed, but times 11 offsets makes 1100. In the
    // bad row the first offset is valid, so the pointer must name index 1.
    const std::vector<Case> cases = {
        {"no spacing", R"("along": {"spline": "track", "from": 1, "to": 9, "every": 0})",
         at + "/along/every: expected a spacing above 0"},
        {"backwards", R"("along": {"spline": "track", "from": 9, "to": 1, "every": 2})",
         at + "/along/to: expected a last distance at or beyond \"from\""},
        {"one distance and a repeat", R"("along": {"spline": "track", "at": 3, "from": 1})",
         at + "/along/at: expected either \"at\" (one distance) or \"from\", \"to\" and \"every\" "
              "(a repeat), not both"},
        {"half a repeat", R"("along": {"spline": "track", "from": 1, "to": 9})",
         at + "/along: expected \"at\" (one distance) or all of \"from\", \"to\" and \"every\" "
              "(an object every so many units from one distance to another)"},
        {"a distance in words", R"("along": {"spline": "track", "at": "ten"})",
         at + "/along/at: expected a number for the distance along the spline, found a string"},
        {"an offset in words", R"("along": {"spline": "track", "at": 3, "offset": "left"})",
         at + "/along/offset: expected an offset: a number (sideways, + right) or [x, y], found "
              "a string"},
        {"a bad row element", R"("along": {"spline": "track", "at": 3, "offsets": [1, [1, 2, 3]]})",
         at + "/along/offsets/1: expected an offset: a number (sideways, + right) or [x, y], "
              "found an array"},
        {"an empty row", R"("along": {"spline": "track", "at": 3, "offsets": []})",
         at + "/along/offsets: expected a row of offsets: a non-empty array, found an array"},
        {"a repeat without end",
         R"("along": {"spline": "track", "from": 0, "to": 1e9, "every": 1})",
         at + "/along: this repeat stands for more than 1000 objects: expected at most that many "
              "from one entry"},
        {"a row times a repeat",
         R"("along": {"spline": "track", "from": 0, "to": 99, "every": 1, "offsets": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
         at + "/along: this stands for 1100 objects: expected at most 1000 from one entry"},
        {"an unknown key", R"("along": {"spline": "track", "at": 3, "step": 2})",
         at + "/along/step: unknown key \"step\" in a placement along the spline (expected one of "
              "\"spline\", \"at\", \"from\", \"to\", \"every\", \"offset\", \"offsets\", "
              "\"numberFrom\")"},
        {"no spline", R"("along": {"at": 3})",
         at + "/along: expected \"spline\": the id of the spline in this document"},
        {"a spline nobody has", R"("along": {"spline": "trak", "at": 3})",
         at + "/along/spline: dangling reference: no object or component with id \"trak\" in "
              "this document"},
        {"one id for many",
         R"("id": "gems", "along": {"spline": "track", "at": 3, "offsets": [0, 1]})",
         at + "/id: expected no id on an entry that stands for 2 objects (an id names one)"},
        {"a negative number", R"("along": {"spline": "track", "at": 3, "numberFrom": -1})",
         at + "/along/numberFrom: expected the number of the first copy's name: a whole number "
              "from 0 to 1000000"},
        {"not an object", R"("along": 3)",
         at + "/along: expected the placement along the spline (a JSON object with \"spline\", "
              "\"at\", \"from\", \"to\", \"every\", \"offset\", \"offsets\", \"numberFrom\"), "
              "found an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case text is inserted as further keys of the entry, not only as the value of
        // "along", which lets one case add an "id" next to it.
        EXPECT_EQ(Load(R"({"template": "gem.json", "name": "Gem", )" + c.along + "}").ToString(),
                  c.error);
    }
    // One id on one copy is fine: it names that object.
    EXPECT_EQ(
        Load(R"({"template": "gem.json", "id": "gem", "along": {"spline": "track", "at": 3}})")
            .ToString(),
        "");
}

}  // namespace
}  // namespace engine::testing
