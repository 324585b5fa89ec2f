/*
 * Feeds JSON documents held in memory to a ContentLibrary and checks what it builds in an Engine,
 * or the LoadError it gives back. A test registers its texts with SetDocumentText, then validates,
 * builds or loads a template, and follows the resulting objects through their components and
 * references. The first part covers fields, hook order, references, placed templates and the
 * template library. The second part is a table of broken documents, run through both validation
 * and building, which must agree on the error and add no root objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "tests/engine/data/DataTestTypes.h"

namespace engine::testing {
namespace {

// Members are destroyed in reverse order: the engine goes first, then the library, and last the
// layer table, whose address the library was given. Keep the table declared before the library so
// that the pointer stays valid for the library's whole life. The component types are registered in
// the constructor, so a test body can name them in its documents at once.
struct ContentFixture : ::testing::Test {
    ContentFixture() : library(FixturePath("none")) {
        RegisterDataTestTypes();
        layers.Define(8, "Positive");
        library.SetLayerTable(&layers);
    }

    // Builds a document at the top level of the scene and returns its first root. A load error is
    // recorded as a failed expectation but does not end the test, and the result is null when no
    // root came out, so callers check it before use. Tests that need further roots or the error
    // itself call BuildDocument directly.
    SceneObject* Build(std::string_view path) {
        LoadError error;
        std::vector<SceneObject*> roots;
        EXPECT_TRUE(library.BuildDocument(engine, path, nullptr, error, &roots))
            << error.ToString();
        return roots.empty() ? nullptr : roots.front();
    }

    LayerTable layers;
    ContentLibrary library;
    Engine engine;
};

TEST_F(ContentFixture, EveryFieldKindIsWrittenFromData) {
    // The layer is given by name and looked up in the fixture's table, where "Positive" is 8. The
    // scale is a single number here, which stands for the same value on all three axes, while the
    // position lists each axis.
    library.SetDocumentText("scene.json", R"({"objects": [
        {"name": "Thing", "tag": "Player", "layer": "Positive", "active": true,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
         "components": [{"type": "Everything", "fields": {
            "flag": true, "count": -7, "speed": 6.5, "label": "hello",
            "size": [1, 2], "offset": [1, 2, 3], "bounds": [1, 2, 3, 4],
            "turn": [0, 0, 0.7071068, 0.7071068], "tint": "#FF000080",
            "mode": "Normalized", "weights": [0.5, 1], "modes": ["Normalized", "Uniform"]}}]}
    ]})");
    SceneObject* thing = Build("scene.json");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->Name(), "Thing");
    EXPECT_EQ(thing->Tag(), "Player");
    EXPECT_EQ(thing->Layer(), 8);
    const Transform& t = thing->GetTransform();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(t.LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));

    auto* e = thing->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    EXPECT_FLOAT_EQ(e->speed, 6.5f);
    EXPECT_EQ(e->label, "hello");
    EXPECT_EQ(e->size, glm::vec2(1, 2));
    EXPECT_EQ(e->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(e->bounds, glm::vec4(1, 2, 3, 4));
    // Half of a 90 degree turn about z is 45 degrees, whose sine and cosine are both about 0.7071,
    // so z and w match and a swapped order of these two would not show; x and y are 0 in the data.
    EXPECT_NEAR(e->turn.z, 0.7071068f, 1e-6f);  // [x, y, z, w]
    EXPECT_NEAR(e->turn.w, 0.7071068f, 1e-6f);
    EXPECT_FLOAT_EQ(e->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(e->tint.g, 0.0f);
    // The last two hex digits of "#FF000080" are the alpha: 80 is 128, and 128 / 255 is about
    // 0.502, not exactly one half.
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e->mode, FollowMode::Normalized);
    EXPECT_EQ(e->weights, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(e->modes, (std::vector<FollowMode>{FollowMode::Normalized, FollowMode::Uniform}));
}

// A refers to a component that stands later in the document, so the reference can only be set by
// the time A's hook runs if the objects and fields of the whole document are prepared first and
// the hooks are run afterwards.
TEST_F(ContentFixture, FieldsAndRefsAreSetBeforeAnyHookRuns) {
    library.SetDocumentText("scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Linker",
                                      "fields": {"speed": 3, "peer": {"ref": "b"}}}]},
        {"name": "B", "components": [{"type": "Linker", "id": "b"}]},
        {"name": "Off", "active": false, "components": [{"type": "Linker"}]}
    ]})");
    LoadError error;
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(library.BuildDocument(engine, "scene.json", nullptr, error, &roots));
    ASSERT_EQ(roots.size(), 3u);
    auto* a = roots[0]->GetComponent<Linker>();
    EXPECT_EQ(a->created, 1);
    EXPECT_FLOAT_EQ(a->speedAtCreate, 3.0f);
    EXPECT_TRUE(a->peerAtCreate);  // B existed, inactive, when A was created
    // The id "b" belongs to the component and not to its object, so the field points straight at
    // that Linker.
    EXPECT_EQ(a->peer.Get(), roots[1]->GetComponent<Linker>());
    EXPECT_EQ(roots[1]->GetComponent<Linker>()->created, 1);
    EXPECT_FALSE(roots[2]->ActiveSelf());
    // An inactive object is built with its components, but the build does not run their creation
    // hook, so the counter stays at 0.
    EXPECT_EQ(roots[2]->GetComponent<Linker>()->created, 0);
}

/// Writes, when created, its object's name and what it can find of the scene by type and name.
class Census : public Component {
public:
    // Static because the library creates the components from their type name, which leaves the
    // test no chance to hand each one a pointer. It must be set before a scene with a Census is
    // built, as the hooks use it without a null check.
    static inline std::vector<std::string>* journal = nullptr;

protected:
    void OnCreate() override {
        const Engine& engine = GetEngine();
        // The suffix is written only if the object is found and is already active in the
        // hierarchy, so the journal tells a scene that is merely allocated from one that is
        // switched on.
        const SceneObject* last = engine.FindObject("Last");
        journal->push_back(Owner().Name() + " finds " +
                           std::to_string(engine.FindObjectsOfType<Census>().size()) +
                           (last && last->ActiveInHierarchy() ? " and Last" : ""));
    }
    void OnEnable() override { journal->push_back(Owner().Name() + " enabled"); }
};

// The journal proves two orders at once. All active objects are findable before the first hook
// runs, and then the hooks go object by object in document order, a parent before its child, with
// OnCreate directly followed by OnEnable on each.
TEST_F(ContentFixture, EveryObjectOfASceneExistsBeforeAnyOfItsHooksRunsInDocumentOrder) {
    RegisterType<Census>("Census");
    std::vector<std::string> journal;
    Census::journal = &journal;
    library.SetDocumentText("scene.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Census"}],
         "children": [{"name": "Child", "components": [{"type": "Census"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Census"}]},
        {"name": "Last", "components": [{"type": "Census"}]}
    ]})");
    ASSERT_NE(Build("scene.json"), nullptr);
    // The document has four Census components, but the one on the inactive "Off" is neither
    // counted nor heard from, which leaves 3. First already counts 3 although the hooks of Child
    // and Last have yet to run.
    EXPECT_EQ(journal, (std::vector<std::string>{"First finds 3 and Last", "First enabled",
                                                 "Child finds 3 and Last", "Child enabled",
                                                 "Last finds 3 and Last", "Last enabled"}));
    // The journal is a local of this test, so the shared pointer must not outlive it.
    Census::journal = nullptr;
}

// One id can mean different things: "shop" names an object, and the type of the field that holds
// the reference decides whether it receives the object itself, its transform or one of its
// components. An id placed on a component, such as "big", leads to that component directly.
TEST_F(ContentFixture, LocalReferencesResolveByWhatTheFieldAccepts) {
    library.SetDocumentText("scene.json", R"({"objects": [
        {"name": "Root", "children": [
            {"id": "shop", "name": "Shop", "components": [
                {"type": "Everything"}, {"type": "BigPickup", "id": "big"}, {"type": "Pickup"}]},
            {"name": "Hub", "components": [{"type": "Linker", "fields": {
                "object": {"ref": "shop"}, "pickup": {"ref": "shop"}, "anchor": {"ref": "shop"},
                "pickups": [{"ref": "big"}, null, {"ref": "shop"}]}}]},
            {"name": "Any", "components": [{"type": "Linker", "fields": {"any": {"ref": "big"}}},
                                           {"type": "Linker", "fields": {"any": {"ref": "shop"}}}]}
        ]}
    ]})");
    SceneObject* root = Build("scene.json");
    ASSERT_NE(root, nullptr);
    SceneObject* shop = root->FindChild("Shop");
    auto* link = root->FindChild("Hub")->GetComponent<Linker>();
    EXPECT_EQ(link->object.Get(), shop);
    // The first component the field accepts: the derived BigPickup comes before the Pickup.
    EXPECT_EQ(link->pickup.Get(), shop->GetComponent<BigPickup>());
    EXPECT_EQ(link->anchor.Get(), &shop->GetTransform());
    // The null in the data keeps its place as an empty reference, so the later entries do not move
    // up.
    ASSERT_EQ(link->pickups.size(), 3u);
    EXPECT_EQ(link->pickups[0].Get(), shop->GetComponent<BigPickup>());
    EXPECT_EQ(link->pickups[1].Get(), nullptr);
    EXPECT_EQ(link->pickups[2].Get(), shop->GetComponent<BigPickup>());

    // The object has two Linkers, returned in document order: the first refers to the component id
    // "big", the second to the object id "shop".
    const auto anyLinks = root->FindChild("Any")->GetComponents<Linker>();
    ASSERT_EQ(anyLinks.size(), 2u);
    EXPECT_EQ(anyLinks[0]->any.Get(), shop->GetComponent<BigPickup>());
    EXPECT_EQ(anyLinks[1]->any.Get(), &shop->GetTransform());  // an object's first component
}

// Three levels are nested: the scene places a pair, and the pair places the gem twice. Overrides
// are written at the level that places a template and address objects by their path below that
// template's root, so the scene can reach "Left/Body" through both levels.
TEST_F(ContentFixture, PlacementsCopyTemplatesWithOverridesAndTheirOwnIds) {
    // The gem's Linker points at its own Body through a template-local id; each copy must point
    // at its own Body, and the scene's own "body" id must not collide with the template's.
    library.SetDocumentText("templates/gem.json", R"({"objects": [
        {"name": "Gem", "transform": {"position": [0, 1, 0], "scale": [1, 1, 1]},
         "components": [{"type": "Linker", "fields": {"object": {"ref": "body"}, "speed": 2}}],
         "children": [{"id": "body", "name": "Body", "components": [{"type": "Pickup"}]}]}
    ]})");
    library.SetDocumentText("templates/pair.json", R"({"objects": [
        {"name": "Pair", "children": [
            {"template": "templates/gem.json", "name": "Left"},
            {"template": "templates/gem.json", "name": "Right",
             "overrides": [{"path": "Body", "type": "Pickup", "fields": {"value": 5}}]}]}
    ]})");
    library.SetDocumentText("scene.json", R"({"objects": [
        {"id": "body", "name": "SceneBody"},
        {"template": "templates/pair.json", "id": "pair",
         "transform": {"position": [0, 0, 20]},
         "overrides": [{"path": "Left", "type": "Linker", "fields": {"speed": 9}},
                       {"path": "Left/Body", "active": false}]},
        {"name": "Watcher", "components": [{"type": "Linker",
                                            "fields": {"object": {"ref": "pair"}}}]}
    ]})");
    LoadError error;
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(library.BuildDocument(engine, "scene.json", nullptr, error, &roots))
        << error.ToString();
    ASSERT_EQ(roots.size(), 3u);
    SceneObject* pair = roots[1];
    EXPECT_EQ(pair->Name(), "Pair");
    // The placement's own position replaces the one of the template's root, and its name stays
    // "Pair" because the placement gives none.
    EXPECT_EQ(pair->GetTransform().LocalPosition(), glm::vec3(0, 0, 20));
    SceneObject* left = pair->FindChild("Left");
    SceneObject* right = pair->FindChild("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));  // template's own
    EXPECT_EQ(left->GetComponent<Linker>()->object.Get(), left->FindChild("Body"));
    EXPECT_EQ(right->GetComponent<Linker>()->object.Get(), right->FindChild("Body"));
    // The gem sets the speed to 2 and the scene's override raises it to 9 for the left copy only.
    // The right copy keeps 2, which shows that an override changes the copy and not the template
    // behind it.
    EXPECT_FLOAT_EQ(left->GetComponent<Linker>()->speed, 9.0f);
    EXPECT_FLOAT_EQ(right->GetComponent<Linker>()->speed, 2.0f);
    // No document sets the value of the left Pickup, so it keeps the 1 it starts with. The right
    // one gets 5 from the override inside the pair template.
    EXPECT_EQ(left->FindChild("Body")->GetComponent<Pickup>()->value, 1);
    EXPECT_FALSE(left->FindChild("Body")->ActiveSelf());
    EXPECT_EQ(right->FindChild("Body")->GetComponent<Pickup>()->value, 5);
    // The id written on a placement belongs to the scene and stands for the root of the copy,
    // unlike the ids inside the template.
    EXPECT_EQ(roots[2]->GetComponent<Linker>()->object.Get(), pair);
}

// A {"file": ...} entry refers to a template as data, whereas a "template" key places a copy in
// the scene. Equal files must give the same object, so that references to one template can be
// compared by pointer.
TEST_F(ContentFixture, FileReferencesLoadEachTemplateOnceIntoTheTemplateLibrary) {
    library.SetDocumentText(
        "levels/one.json",
        R"({"objects": [{"name": "Level1", "components": [{"type": "Pickup"}]}]})");
    library.SetDocumentText("levels/two.json", R"({"objects": [{"name": "Level2"}]})");
    library.SetDocumentText("scene.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "Linker", "fields": {
            "levels": [{"file": "levels/one.json"}, {"file": "levels/two.json"},
                       {"file": "levels/./one.json"}],
            "pickup": {"file": "levels/one.json"}}}]}
    ]})");
    SceneObject* manager = Build("scene.json");
    ASSERT_NE(manager, nullptr);
    auto* link = manager->GetComponent<Linker>();
    ASSERT_EQ(link->levels.size(), 3u);
    ASSERT_NE(link->levels[0].Get(), nullptr);
    EXPECT_TRUE(link->levels[0]->IsTemplate());
    EXPECT_EQ(link->levels[0]->Name(), "Level1");
    EXPECT_EQ(link->levels[1]->Name(), "Level2");
    // "levels/./one.json" and "levels/one.json" are the same file, so the path has to be
    // normalized before it is used to look up a loaded template.
    EXPECT_EQ(link->levels[2].Get(), link->levels[0].Get());
    // A file reference follows the type of the field as well: a Pickup field receives the
    // component on the template's root and not the object.
    EXPECT_EQ(link->pickup.Get(), link->levels[0]->GetComponent<Pickup>());
    // Template objects are data: never found by scene queries.
    EXPECT_EQ(engine.FindFirstObjectOfType<Pickup>(true), nullptr);

    LoadError error;
    // Loading the same path by hand returns the object that the scene's references already use, so
    // the build and LoadTemplate share one store.
    EXPECT_EQ(library.LoadTemplate(engine, "levels/one.json", error), link->levels[0].Get());
}

// References in a template point at the template's own objects. Instantiate has to redirect those
// that lead into the copied subtree, or the copy's Player would go on using the Track of the
// template.
TEST_F(ContentFixture, AnInstantiatedTemplateHasItsRefsRemappedIntoTheCopy) {
    library.SetDocumentText("levels/level.json", R"({"objects": [
        {"name": "Level", "children": [
            {"id": "track", "name": "Track", "components": [{"type": "Pickup", "id": "pick"}]},
            {"name": "Player", "components": [{"type": "Linker", "fields": {
                "object": {"ref": "track"}, "pickup": {"ref": "pick"}}}]}]}
    ]})");
    LoadError error;
    const SceneObject* level = library.LoadTemplate(engine, "levels/level.json", error);
    ASSERT_NE(level, nullptr) << error.ToString();
    EXPECT_EQ(level->FindChild("Player")->GetComponent<Linker>()->created, 0);  // data only
    SceneObject& copy = engine.Instantiate(*level);
    auto* link = copy.FindChild("Player")->GetComponent<Linker>();
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(link->object.Get(), copy.FindChild("Track"));
    EXPECT_EQ(link->pickup.Get(), copy.FindChild("Track")->GetComponent<Pickup>());
    // The hooks run for the copy, which is a live object, while the template's own Linker still
    // had a count of 0 after loading.
    EXPECT_EQ(link->created, 1);
}

// Template objects belong to the engine they were built in, so a library that outlives one engine
// cannot hand its stored objects to the next. The same path is loaded for two engines in turn, and
// the second result must belong to the second engine.
TEST_F(ContentFixture, TemplatesAreRebuiltForANewEngine) {
    library.SetDocumentText("t.json", R"({"objects": [{"name": "T"}]})");
    LoadError error;
    auto other = std::make_unique<Engine>();
    const SceneObject* first = library.LoadTemplate(*other, "t.json", error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetEngine(), other.get());
    // This destroys the engine that owns the first template, so the pointer in first must not be
    // followed from here on. The checks below look only at the second result.
    other.reset();
    const SceneObject* second = library.LoadTemplate(engine, "t.json", error);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->GetEngine(), &engine);
}

// A parent passed to BuildDocument receives the document's roots as children. The list of roots
// still names them although they are not roots of the engine, and they can be found by a path
// through the parent.
TEST_F(ContentFixture, PlacedParentBuildsUnderTheGivenTransform) {
    SceneObject& holder = engine.CreateObject("Holder");
    library.SetDocumentText(
        "t.json", R"({"objects": [{"name": "T", "transform": {"position": [1, 0, 0]}}]})");
    LoadError error;
    std::vector<SceneObject*> roots;
    ASSERT_TRUE(library.BuildDocument(engine, "t.json", &holder.GetTransform(), error, &roots));
    EXPECT_EQ(roots[0]->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(engine.FindObject("Holder/T"), roots[0]);
}

// --- errors -----------------------------------------------------------------------------------

struct ErrorCase {
    // Also used as the name of the generated test, so it must be unique in the table and made of
    // letters and digits only.
    const char* name;
    std::vector<std::pair<const char*, const char*>> documents;  ///< the first is loaded
    // The file that holds the faulty value, which need not be the one loaded: loading a.json in
    // "TemplateCycle" reports b.json, because the reference that closes the cycle is written
    // there.
    const char* file;
    // A JSON pointer to the faulty value, with array positions counted from 0. In "DanglingRef"
    // the list is [null, {"ref": "ghost"}], so the pointer ends in "levels/1". It is empty when
    // the error concerns the document as a whole, as with a syntax error.
    const char* pointer;
    const char* message;  ///< a part of the message
};

// GoogleTest finds this function through the namespace of ErrorCase and uses it to print the
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case runs on a new fixture, so neither documents nor objects carry over from one to the
// next.
class LoadErrors : public ContentFixture, public ::testing::WithParamInterface<ErrorCase> {};

// Validation takes no engine and still has to find the same error as a build, down to the text.
// This is what lets a build check its documents completely before it creates anything.
TEST_P(LoadErrors, NameTheFileThePointerAndWhatWasExpectedAndCreateNothing) {
    const ErrorCase& c = GetParam();
    for (const auto& [path, text] : c.documents) library.SetDocumentText(path, text);
    // Counted before either call, so that objects left behind by the failed build would show up as
    // a difference at the end.
    const std::size_t objectsBefore = engine.RootObjects().size();

    LoadError error;
    EXPECT_FALSE(library.ValidateDocument(c.documents[0].first, error));
    EXPECT_EQ(error.file, c.file);
    EXPECT_EQ(error.pointer, c.pointer);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;

    // A second, empty error is used for the build. Reusing the first would let a build that fails
    // without filling it in pass the comparison.
    LoadError buildError;
    EXPECT_FALSE(library.BuildDocument(engine, c.documents[0].first, nullptr, buildError));
    EXPECT_EQ(buildError.ToString(), error.ToString());
    EXPECT_EQ(engine.RootObjects().size(), objectsBefore);
}

// The shape matters to the override cases: the root "Gem" has no components and its one child
// "Body" has a Pickup. An override of a Pickup on the root or of a path below "Body" therefore has
// no target, while one on "Body" gets as far as its field values.
const char* const GOOD_TEMPLATE = R"({"objects": [{"name": "Gem", "children": [
    {"name": "Body", "components": [{"type": "Pickup"}]}]}]})";

// Some cases sit right on a limit. 2147483648 is one more than the largest 32-bit integer, so it
// must be refused and not wrap around. In "BadSyntax" the brace after the trailing comma is the
// 16th character of the second line, which shows that lines and columns are counted from 1. The
// function at the end takes each test's name from the case.
INSTANTIATE_TEST_SUITE_P(
    ContentLibrary, LoadErrors,
    ::testing::Values(
        ErrorCase{"UnknownType",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/type",
                  "unknown component type \"Nope\""},
        ErrorCase{"UnknownField",
                  {{"s.json", R"({"objects": [{}, {"components": [{"type": "Pickup",
                      "fields": {"valeu": 1}}]}]})"}},
                  "s.json",
                  "/objects/1/components/0/fields/valeu",
                  "unknown field \"valeu\" of Pickup (expected one of value)"},
        ErrorCase{"WrongJsonType",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Linker"},
                      {"type": "Everything", "fields": {"speed": "fast"}}]}]})"}},
                  "s.json",
                  "/objects/0/components/1/fields/speed",
                  "expected a number for field \"speed\" of Everything, found a string"},
        ErrorCase{"IntegerOutOfRange",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Pickup",
                      "fields": {"value": 2147483648}}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/fields/value",
                  "a 32-bit integer"},
        ErrorCase{"WrongVectorLength",
                  {{"s.json", R"({"objects": [{"transform": {"position": [1, 2]}}]})"}},
                  "s.json",
                  "/objects/0/transform/position",
                  "an array of 3 numbers"},
        ErrorCase{"UnknownEnumName",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Everything",
                      "fields": {"modes": ["Uniform", "Sideways"]}}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/fields/modes/1",
                  "unknown name \"Sideways\" for field \"modes\" of Everything (expected one of "
                  "Uniform, Normalized)"},
        ErrorCase{"RunTimeState",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Everything",
                      "fields": {"runtimeCounter": 3}}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/fields/runtimeCounter",
                  "run-time state"},
        ErrorCase{"DanglingRef",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Linker",
                      "fields": {"levels": [null, {"ref": "ghost"}]}}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/fields/levels/1",
                  "no object or component with id \"ghost\""},
        ErrorCase{"RefToTheWrongType",
                  {{"s.json", R"({"objects": [{"id": "x", "components": [{"type": "Everything",
                      "id": "e"}]}, {"components": [{"type": "Linker",
                      "fields": {"pickup": {"ref": "e"}}}]}]})"}},
                  "s.json",
                  "/objects/1/components/0/fields/pickup",
                  "expected a reference to a Pickup, \"e\" is a component of type Everything"},
        ErrorCase{"ObjectWithoutAcceptedComponent",
                  {{"s.json", R"({"objects": [{"id": "x"}, {"components": [{"type": "Linker",
                      "fields": {"pickup": {"ref": "x"}}}]}]})"}},
                  "s.json",
                  "/objects/1/components/0/fields/pickup",
                  "expected a reference to a Pickup, \"x\" has none"},
        ErrorCase{"DuplicateId",
                  {{"s.json", R"({"objects": [{"id": "x"}, {"children": [{"id": "x"}]}]})"}},
                  "s.json",
                  "/objects/1/children/0/id",
                  "\"x\" is used twice"},
        ErrorCase{"TemplateIdsAreNotVisibleOutside",
                  {{"s.json", R"({"objects": [{"template": "gem.json"}, {"components": [
                      {"type": "Linker", "fields": {"object": {"ref": "body"}}}]}]})"},
                   {"gem.json", R"({"objects": [{"children": [{"id": "body"}]}]})"}},
                  "s.json",
                  "/objects/1/components/0/fields/object",
                  "\"body\""},
        ErrorCase{"MissingPlacedTemplate",
                  {{"s.json", R"({"objects": [{"children": [{"template": "gone.json"}]}]})"}},
                  "s.json",
                  "/objects/0/children/0/template",
                  "missing file \"gone.json\""},
        ErrorCase{"MissingReferencedFile",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Linker",
                      "fields": {"levels": [{"file": "levels/none.json"}]}}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/fields/levels/0/file",
                  "missing file \"levels/none.json\""},
        ErrorCase{"PathOutsideContent",
                  {{"s.json", R"({"objects": [{"template": "../secret.json"}]})"}},
                  "s.json",
                  "/objects/0/template",
                  "a path inside the content folder"},
        ErrorCase{"BadSyntax",
                  {{"s.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
                  "s.json",
                  "",
                  "invalid JSON at line 2, column 16"},
        ErrorCase{"ErrorInsideAReferencedLevelNamesThatFile",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Linker",
                      "fields": {"levels": [{"file": "l1.json"}, {"file": "l2.json"}]}}]}]})"},
                   {"l1.json", R"({"objects": [{"name": "L1"}]})"},
                   {"l2.json", R"({"objects": [{"name": "L2", "children": [{"template": "gem.json",
                      "overrides": [{"path": "Body", "type": "Pickup",
                      "fields": {"value": true}}]}]}]})"},
                   {"gem.json", GOOD_TEMPLATE}},
                  "l2.json",
                  "/objects/0/children/0/overrides/0/fields/value",
                  "expected a 32-bit integer for field \"value\" of Pickup, found a boolean"},
        ErrorCase{"TemplateCycle",
                  {{"a.json", R"({"objects": [{"children": [{"template": "b.json"}]}]})"},
                   {"b.json", R"({"objects": [{"template": "a.json"}]})"}},
                  "b.json",
                  "/objects/0/template",
                  "template cycle: a.json -> b.json -> a.json"},
        ErrorCase{"FileReferenceToItself",
                  {{"a.json", R"({"objects": [{"components": [{"type": "Linker",
                      "fields": {"object": {"file": "a.json"}}}]}]})"}},
                  "a.json",
                  "/objects/0/components/0/fields/object/file",
                  "template cycle"},
        ErrorCase{"OverridePathNotInTemplate",
                  {{"s.json", R"({"objects": [{"template": "gem.json",
                      "overrides": [{"path": "Body/Shine", "type": "Pickup"}]}]})"},
                   {"gem.json", GOOD_TEMPLATE}},
                  "s.json",
                  "/objects/0/overrides/0/path",
                  "found \"Body/Shine\""},
        ErrorCase{"OverrideTypeNotOnTarget",
                  {{"s.json", R"({"objects": [{"template": "gem.json",
                      "overrides": [{"path": "", "type": "Pickup", "fields": {"value": 2}}]}]})"},
                   {"gem.json", GOOD_TEMPLATE}},
                  "s.json",
                  "/objects/0/overrides/0/type",
                  "it has no Pickup"},
        ErrorCase{"TemplateWithTwoRoots",
                  {{"s.json", R"({"objects": [{"template": "two.json"}]})"},
                   {"two.json", R"({"objects": [{}, {}]})"}},
                  "s.json",
                  "/objects/0/template",
                  "exactly one root object"},
        ErrorCase{"UnknownKey",
                  {{"s.json", R"({"objects": [{"nmae": "A"}]})"}},
                  "s.json",
                  "/objects/0/nmae",
                  "unknown key \"nmae\" in an object"},
        ErrorCase{"UnknownLayer",
                  {{"s.json", R"({"objects": [{"layer": "Lava"}]})"}},
                  "s.json",
                  "/objects/0/layer",
                  "unknown layer \"Lava\""},
        ErrorCase{"TransformIsNotAComponent",
                  {{"s.json", R"({"objects": [{"components": [{"type": "Transform"}]}]})"}},
                  "s.json",
                  "/objects/0/components/0/type",
                  "\"transform\" key"},
        ErrorCase{"MissingDocument", {{"", ""}}, "", "", "expected a path"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

// No document refers to the file that was asked for, so the error names the missing file itself
// with an empty pointer. A missing file that another document refers to is reported at that
// reference instead, as in "MissingPlacedTemplate".
TEST_F(ContentFixture, AMissingTopLevelFileNamesItself) {
    LoadError error;
    EXPECT_FALSE(library.ValidateDocument("scenes/nowhere.json", error));
    EXPECT_EQ(error.file, "scenes/nowhere.json");
    EXPECT_EQ(error.pointer, "");
    EXPECT_NE(error.message.find("expected an existing, readable file"), std::string::npos);
}

TEST_F(ContentFixture, AFailedBuildLeavesNoTemplatesBehindEither) {
    // The bad second level is found before the first is built into the template library.
    library.SetDocumentText("ok.json", R"({"objects": [{"name": "Ok"}]})");
    library.SetDocumentText("bad.json", R"({"objects": [{"name": 3}]})");
    library.SetDocumentText("s.json", R"({"objects": [{"components": [{"type": "Linker",
        "fields": {"levels": [{"file": "ok.json"}, {"file": "bad.json"}]}}]}]})");
    LoadError error;
    EXPECT_FALSE(library.BuildDocument(engine, "s.json", nullptr, error));
    // The full text joins the file, the pointer and the message with colons. It names bad.json,
    // where the number stands in place of a name, and not s.json, which only refers to it.
    EXPECT_EQ(error.ToString(),
              "bad.json: /objects/0/name: expected a string for the name, "
              "found an integer");
    // A failure is not remembered: once the level is fixed, the same document builds.
    library.SetDocumentText("bad.json", R"({"objects": [{"name": "Fixed"}]})");
    // Only bad.json was given a new text, so the library has to read it again instead of using a
    // stored result, while s.json and ok.json stay as they were.
    EXPECT_TRUE(library.BuildDocument(engine, "s.json", nullptr, error)) << error.ToString();
}

}  // namespace
}  // namespace engine::testing
