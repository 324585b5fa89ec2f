/*
 * Exercises copying object trees, references to destroyed objects, scene loading and lookup by
 * type, with a fresh Engine for every test. For the copies, the tests fill reference-holding
 * components on template or live trees, pass the root to Engine::Instantiate, then walk the result
 * by child name to see where its references ended up. The fixture registers the component types
 * before a test adds any of them. Destroy and LoadScene are followed by a Tick before their
 * results are checked, whereas LoadSceneNow reports its outcome directly through its return value
 * and LoadError.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"

namespace engine::testing {
namespace {

// A component with every kind of reference a level holds: to an object, to a component, and a
// list of both, some inside the copied tree and some outside it.
class Linker : public Component {
public:
    Ref<SceneObject> object;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> objects;
    float speed = 1.0f;
    // Reflected through State rather than Field, which is why a copy starts from the default 0
    // instead of the source's value.
    int runtimeOnly = 0;

    static void Reflect(TypeBuilder<Linker>& type) {
        type.Field<&Linker::object>("object")
            .Field<&Linker::peer>("peer")
            .Field<&Linker::objects>("objects")
            .Field<&Linker::speed>("speed")
            .State<&Linker::runtimeOnly>("runtimeOnly");
    }

    // Neither this counter nor the flag below is reflected, so on a copy they tell only what the
    // copy's own OnCreate did.
    int created = 0;
    bool peerSetAtCreate = false;

protected:
    void OnCreate() override {
        ++created;
        // Sampled inside the hook because a check after Instantiate returns could not tell whether
        // the peer was set before or after OnCreate ran.
        peerSetAtCreate = static_cast<bool>(peer);
    }
};

// A type whose only references are the ones its reflected base declares.
class DerivedLinker final : public Linker {
public:
    // Lists no field of its own: the inherited references can be found only by following Base to
    // Linker's reflection.
    static void Reflect(TypeBuilder<DerivedLinker>& type) { type.Base<Linker>(); }
};

// A type that holds no reference at all.
class Plain final : public Component {
public:
    float value = 0.0f;
    static void Reflect(TypeBuilder<Plain>& type) { type.Field<&Plain::value>("value"); }
};

// GoogleTest builds a new fixture for each test, so these registrations are repeated under the
// same names within one process. The engine member is constructed before the constructor body
// runs, so it already exists when the types are registered.
struct InstantiateFixture : ::testing::Test {
    InstantiateFixture() {
        RegisterType<Linker>("Linker");
        RegisterType<DerivedLinker>("DerivedLinker");
        RegisterType<Plain>("InstantiatePlain");
    }
    Engine engine;
};

TEST_F(InstantiateFixture, ReferencesInsideTheCopiedTreePointAtTheCopy) {
    SceneObject& outside = engine.CreateTemplateObject("Outside");
    SceneObject& root = engine.CreateTemplateObject("Level");
    SceneObject& player = engine.CreateTemplateObject("Player", &root.GetTransform());
    SceneObject& camera = engine.CreateTemplateObject("Camera", &root.GetTransform());
    auto* playerLink = player.AddComponent<Linker>();
    auto* cameraLink = camera.AddComponent<Linker>();
    cameraLink->object = player;
    cameraLink->peer = playerLink;
    // One entry for each outcome: index 0 lies in the copied tree and must be remapped, index 1
    // lies outside it and must stay, and index 2 is empty and must stay empty without shortening
    // the list.
    cameraLink->objects = {Ref<SceneObject>(player), Ref<SceneObject>(outside), {}};
    cameraLink->speed = 6.5f;
    // Any value other than the default 0 would do here; it makes an accidental copy of the field
    // visible.
    cameraLink->runtimeOnly = 42;
    EXPECT_EQ(playerLink->created, 0) << "templates are data: no hooks";

    SceneObject& copy = engine.Instantiate(root);
    SceneObject* copiedPlayer = copy.FindChild("Player");
    SceneObject* copiedCamera = copy.FindChild("Camera");
    ASSERT_TRUE(copiedPlayer && copiedCamera);
    auto* link = copiedCamera->GetComponent<Linker>();
    ASSERT_NE(link, nullptr);

    EXPECT_EQ(copy.Name(), "Level(Clone)");
    EXPECT_EQ(link->object.Get(), copiedPlayer);
    EXPECT_EQ(link->peer.Get(), copiedPlayer->GetComponent<Linker>());
    ASSERT_EQ(link->objects.size(), 3u);
    EXPECT_EQ(link->objects[0].Get(), copiedPlayer);
    EXPECT_EQ(link->objects[1].Get(), &outside) << "references out of the tree stay";
    EXPECT_FALSE(link->objects[2]);
    EXPECT_FLOAT_EQ(link->speed, 6.5f);
    EXPECT_EQ(link->runtimeOnly, 0) << "run-time state is not copied";
    // No Tick has run yet, so this also shows that OnCreate is called within Instantiate, and once
    // only.
    EXPECT_EQ(link->created, 1);
    EXPECT_TRUE(link->peerSetAtCreate) << "hooks run only after references are remapped";
    EXPECT_EQ(cameraLink->object.Get(), &player) << "the template is untouched";
}

TEST_F(InstantiateFixture, ReferencesAreRemappedWhereverTheOneComponentHoldingThemSits) {
    // A copy skips its remap walk when no copied component holds references: one that does,
    // behind many that do not or through its base type only, must still be remapped.
    struct Case {
        const char* name;
        int plainObjectsBefore;
        bool throughBase;
    };
    // All cases share one engine and leave their trees behind under the same names. That does no
    // harm, because the lookups below start from the copy made in the same round.
    for (const Case& c : {Case{"alone", 0, false}, Case{"after plain objects", 40, false},
                          Case{"through its base", 0, true},
                          Case{"through its base, after plain objects", 40, true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& root = engine.CreateTemplateObject("Level");
        for (int i = 0; i < c.plainObjectsBefore; ++i)
            engine.CreateTemplateObject("Strip", &root.GetTransform()).AddComponent<Plain>();
        SceneObject& target = engine.CreateTemplateObject("Target", &root.GetTransform());
        // The holder sits under the object it refers to, two levels below the root, so the remap
        // has to reach past the root's direct children.
        SceneObject& holder = engine.CreateTemplateObject("Holder", &target.GetTransform());
        // A component without references comes first on the holder as well, so looking only at the
        // first one added would miss the link.
        holder.AddComponent<Plain>();
        Linker* link =
            c.throughBase ? holder.AddComponent<DerivedLinker>() : holder.AddComponent<Linker>();
        link->object = target;

        SceneObject& copy = engine.Instantiate(root);
        SceneObject* copiedTarget = copy.FindChild("Target");
        ASSERT_NE(copiedTarget, nullptr);
        SceneObject* copiedHolder = copy.FindChild("Target/Holder");
        ASSERT_NE(copiedHolder, nullptr);
        // In the derived cases the component is a DerivedLinker, and asking for its base type has
        // to find it too.
        const Linker* copiedLink = copiedHolder->GetComponent<Linker>();
        ASSERT_NE(copiedLink, nullptr);
        EXPECT_EQ(copiedLink->object.Get(), copiedTarget);
        EXPECT_EQ(copiedLink->created, 1);
    }
}

TEST_F(InstantiateFixture, CopiesOfLiveObjectsKeepActiveFlagsAndLocalTransforms) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& hidden = engine.CreateObject("Hidden", &root.GetTransform());
    hidden.AddComponent<Linker>();
    hidden.SetActive(false);
    hidden.GetTransform().SetLocalPosition({1, 2, 3});

    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The position given is in world space: under a parent at (10, 0, 0) the copy still ends up at
    // (0, 0, 5). The quaternion is the identity, since glm takes w first, so the hidden child's
    // local (1, 2, 3) adds up to (1, 2, 8) in the world.
    SceneObject& copy =
        engine.Instantiate(root, glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0), &parent.GetTransform());
    SceneObject* copiedHidden = copy.FindChild("Hidden");
    ASSERT_NE(copiedHidden, nullptr);
    EXPECT_FALSE(copiedHidden->ActiveSelf());
    // The copied child is inactive from the start, so its OnCreate has not run, in contrast to the
    // active copies in the tests above.
    EXPECT_EQ(copiedHidden->GetComponent<Linker>()->created, 0);
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(0, 0, 5));
    EXPECT_EQ(copiedHidden->GetTransform().Position(), glm::vec3(1, 2, 8));
    EXPECT_EQ(copy.Path(), "Parent/Root(Clone)");
}

TEST_F(InstantiateFixture, DestroyedReferencesCountAsAbsent) {
    SceneObject& target = engine.CreateObject("Target");
    SceneObject& holder = engine.CreateObject("Holder");
    auto* link = holder.AddComponent<Linker>();
    link->object = target;
    // A second reference, taken before the destruction, shows that copies of a Ref turn absent
    // along with the one they came from.
    Ref<SceneObject> kept = link->object;
    engine.Destroy(target);
    EXPECT_TRUE(link->object) << "alive until the end of the frame";
    engine.Tick(0.02f);
    EXPECT_FALSE(link->object);
    EXPECT_TRUE(link->object == nullptr);
    EXPECT_FALSE(kept);
    // A new object in the reused slot is not mistaken for the old one.
    SceneObject& fresh = engine.CreateObject("Fresh");
    EXPECT_FALSE(kept);
    EXPECT_NE(Ref<SceneObject>(fresh), kept);
}

TEST_F(InstantiateFixture, SceneLoadsReplaceTheSceneAndKeepPersistentObjects) {
    struct TwoScenes : SceneSource {
        int SceneCount() const override { return 2; }
        bool BuildScene(Engine& e, int index, LoadError& error) override {
            if (index == 1 && failSecond) {
                error = {"scenes/game.json", "/objects/0", "broken"};
                return false;
            }
            e.CreateObject(index == 0 ? "Startup" : "Game");
            return true;
        }
        // Fails under the same condition and with the same error as BuildScene, so the second
        // scene is refused whichever of the two the engine asks first.
        bool ValidateScene(int index, LoadError& error) override {
            if (index == 1 && failSecond) {
                error = {"scenes/game.json", "/objects/0", "broken"};
                return false;
            }
            return true;
        }
        bool failSecond = false;
    } source;
    engine.SetSceneSource(&source);
    LoadError error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error));
    SceneObject& keeper = engine.CreateObject("Keeper");
    // Keeper is created while scene 0 is active and would otherwise belong to what the next load
    // replaces, as Startup does.
    engine.DontDestroyOnLoad(keeper);
    engine.LoadScene(1);
    engine.Tick(0.02f);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_EQ(engine.FindObject("Startup"), nullptr);
    EXPECT_NE(engine.FindObject("Game"), nullptr);
    EXPECT_NE(engine.FindObject("Keeper"), nullptr);

    source.failSecond = true;
    EXPECT_FALSE(engine.LoadSceneNow(1, error));
    // The three parts of the LoadError, in the order they were given, are joined by a colon and a
    // space.
    EXPECT_EQ(error.ToString(), "scenes/game.json: /objects/0: broken");
    EXPECT_NE(engine.FindObject("Game"), nullptr) << "a broken scene leaves the current one";
    // The source has two scenes, so index 5 is out of range and has to be refused by the return
    // value.
    EXPECT_FALSE(engine.LoadSceneNow(5, error));
}

TEST_F(InstantiateFixture, FindsTheFirstActiveComponentOfAType) {
    // The inactive object is made first, so a search that ignored the active state would return
    // its component instead of the second one.
    SceneObject& off = engine.CreateObject("Off");
    off.AddComponent<Linker>();
    off.SetActive(false);
    SceneObject& on = engine.CreateObject("On");
    auto* second = on.AddComponent<Linker>();
    EXPECT_EQ(engine.FindFirstObjectOfType<Linker>(), second);
    // Passing true includes components on inactive objects, hence two results where the search
    // above passes over the first.
    EXPECT_EQ(engine.FindObjectsOfType<Linker>(true).size(), 2u);
    EXPECT_EQ(engine.FindFirstComponent(*TypeOf<Linker>()), second);
}

}  // namespace
}  // namespace engine::testing
