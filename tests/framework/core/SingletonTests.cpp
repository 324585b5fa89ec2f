// The single-instance component base and the advertising service built on it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ContentLibrary.h"
#include "framework/FrameworkTypes.h"
#include "framework/core/ServiceAdvertisement.h"
#include "framework/core/Singleton.h"

namespace tz::vesk::framework::core::testing {

// Declared outside the unnamed namespace, so its full name is made of named namespaces only; the
// first test expects that name, with dots, on the created object.
class Lonely final : public Singleton<Lonely> {};

namespace {

bool Persistent(const engine::SceneObject& object) {
    return object.Space() == engine::ObjectSpace::Persistent;
}

// The single-instance state is kept per type, not per engine, so it would carry over from one test
// to the next without the resets. They are done in SetUp as well because the engine member, with
// its remaining objects, is destroyed only after TearDown.
class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes();
        engine::RegisterType<Lonely>("Lonely");
        Singleton<Lonely>::ResetForNewRun();
        Singleton<ServiceAdvertisement>::ResetForNewRun();
    }
    void TearDown() override {
        Singleton<Lonely>::ResetForNewRun();
        Singleton<ServiceAdvertisement>::ResetForNewRun();
    }
    engine::Engine engine;
    engine::ScopedLogCapture log;
};

TEST_F(SingletonTest, WithNoneInTheSceneTheFirstRequestCreatesOneNamedAfterTheFullType) {
    Lonely* first = Lonely::Instance(engine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "Singleton tz.vesk.framework.core.testing.Lonely");
    EXPECT_EQ(first->Owner().Components().size(), 2u);  // its transform and the Lonely
    EXPECT_TRUE(Persistent(first->Owner()));
    // A second request must hand back the same instance and add no further root object.
    EXPECT_EQ(Lonely::Instance(engine), first);
    EXPECT_EQ(engine.RootObjects().size(), 1u);
}

TEST_F(SingletonTest, ASoleInstanceInTheSceneIsReturnedAndKeptAcrossLoads) {
    Lonely* placed = engine.CreateObject("Placed").AddComponent<Lonely>();
    // The request adopts the placed component and makes its owner persistent, rather than creating
    // another beside it.
    EXPECT_EQ(Lonely::Instance(engine), placed);
    EXPECT_TRUE(Persistent(placed->Owner()));
    EXPECT_EQ(engine.RootObjects().size(), 1u);
}

TEST_F(SingletonTest, WithTwoInTheSceneTheFirstIsReturnedAndNothingChanges) {
    Lonely* first = engine.CreateObject("First").AddComponent<Lonely>();
    Lonely* second = engine.CreateObject("Second").AddComponent<Lonely>();
    // With two candidates the one created first is returned, but neither is made persistent and
    // nothing is logged, unlike the case of a sole instance.
    EXPECT_EQ(Lonely::Instance(engine), first);
    EXPECT_FALSE(Persistent(first->Owner()));
    EXPECT_FALSE(Persistent(second->Owner()));
    EXPECT_EQ(engine.RootObjects().size(), 2u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonTest, AfterAnInstanceIsDestroyedNothingIsHandedOutOrCreated) {
    Lonely* first = Lonely::Instance(engine);
    engine.Destroy(first->Owner());
    // Destruction takes effect during the tick, so the requests come after it.
    engine.Tick(0.02f);
    EXPECT_EQ(Lonely::Instance(engine), nullptr);
    // Asked twice because the refusal must last: the first null answer must not clear the way for
    // a new instance. ResetForNewRun lifts it for the next test.
    EXPECT_EQ(Lonely::Instance(engine), nullptr);
    EXPECT_TRUE(engine.RootObjects().empty());
}

TEST_F(SingletonTest, TheAdvertisingServiceFindsItselfWhenCreatedAlone) {
    ServiceAdvertisement* placed = engine.CreateObject("Ads").AddComponent<ServiceAdvertisement>();
    // Checked before any call to Instance, so adding the component must itself have made the owner
    // persistent.
    EXPECT_TRUE(Persistent(placed->Owner()));
    EXPECT_EQ(ServiceAdvertisement::Instance(engine), placed);
    placed->ShowInter();
    placed->RemoveBanner();
    placed->RequestBannerIfAllowed();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonTest, TheAdvertisingServiceIsCreatedOnDemandUnderItsFullName) {
    ServiceAdvertisement* made = ServiceAdvertisement::Instance(engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "Singleton tz.vesk.framework.core.ServiceAdvertisement");
    EXPECT_TRUE(Persistent(made->Owner()));
    // Creation on demand must leave exactly one service, neither a duplicate nor one that removed
    // itself.
    EXPECT_EQ(engine.FindObjectsOfType<ServiceAdvertisement>().size(), 1u);
}

// A start-up scene given as text, and an empty game scene after it.
class TwoScenes final : public engine::SceneSource {
public:
    // Both documents are supplied as text under the names BuildScene asks for, so the scenes need
    // no files on disk.
    explicit TwoScenes(std::string startup) : _library("no-content-folder") {
        _library.SetDocumentText("startup.json", std::move(startup));
        _library.SetDocumentText("game.json", R"({"objects": [{"name": "Game"}]})");
    }
    int SceneCount() const override { return 2; }
    // Index 0 builds the start-up scene and any other index the game scene; a failure is reported
    // through the caller's error.
    bool BuildScene(engine::Engine& engine, int buildIndex, engine::LoadError& error) override {
        return _library.BuildDocument(engine, buildIndex == 0 ? "startup.json" : "game.json",
                                      nullptr, error);
    }

private:
    engine::ContentLibrary _library;
};

TEST_F(SingletonTest, TwoAdvertisingServicesOfOneSceneFindEachOtherWhereverTheyStand) {
    // In the second case the services sit below a shared root, so a search limited to root objects
    // would miss them.
    const struct {
        const char* name;
        const char* startup;
    } cases[] = {
        {"two roots", R"({"objects": [
            {"name": "Ads1", "components": [{"type": "ServiceAdvertisement"}]},
            {"name": "Ads2", "components": [{"type": "ServiceAdvertisement"}]}]})"},
        {"two children of one root", R"({"objects": [{"name": "Services", "children": [
            {"name": "Ads1", "components": [{"type": "ServiceAdvertisement"}]},
            {"name": "Ads2", "components": [{"type": "ServiceAdvertisement"}]}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own engine, but the per-type state outlives it and must be cleared by
        // hand.
        Singleton<ServiceAdvertisement>::ResetForNewRun();
        engine::Engine run;
        TwoScenes scenes(c.startup);
        run.SetSceneSource(&scenes);
        engine::LoadError error;
        ASSERT_TRUE(run.LoadSceneNow(0, error)) << error.ToString();
        // Both services still exist after the first load; it is the second load that removes them,
        // since neither was made persistent.
        EXPECT_EQ(run.FindObjectsOfType<ServiceAdvertisement>().size(), 2u);
        ASSERT_TRUE(run.LoadSceneNow(1, error)) << error.ToString();
        // Each found the other as it was created, so the single-instance rule kept neither.
        EXPECT_TRUE(run.FindObjectsOfType<ServiceAdvertisement>().empty());
        // Shows that the second scene was really built, so the missing services are not just the
        // result of an empty engine.
        EXPECT_NE(run.FindObject("Game"), nullptr);
    }
}

}  // namespace
}  // namespace tz::vesk::framework::core::testing
