// Wobble engine — tests of the trace: channel lists, the cost of a channel that is off, the
// scene channel.
#include "engine/core/Trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

TEST(Trace, ParsesChannelListsAndRejectsUnknownNames) {
    struct Case {
        const char* list;
        bool ok;
        Trace::Mask mask;
    };
    // Naming a channel twice is harmless, since its bit is simply set again. Names are
    // case-sensitive, an empty name is an error even after a trailing comma, and "all" has to
    // stand alone.
    const Case cases[] = {
        {"all", true, Trace::ALL},
        {"bus", true, Trace::Bit(TraceChannel::Bus)},
        {"audio,analytics", true,
         Trace::Bit(TraceChannel::Audio) | Trace::Bit(TraceChannel::Analytics)},
        {"scene,scene", true, Trace::Bit(TraceChannel::Scene)},
        {"ui,ads,haptics", true,
         Trace::Bit(TraceChannel::Ui) | Trace::Bit(TraceChannel::Ads) |
             Trace::Bit(TraceChannel::Haptics)},
        {"", false, 0},
        {"bus,", false, 0},
        {"Bus", false, 0},
        {"bus,all", false, 0},
        {"bus audio", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // A starting value that no accepted case expects, so a parse that succeeds without writing
        // the mask is caught. After a failure only the error text is checked.
        Trace::Mask mask = 123;
        std::string error;
        EXPECT_EQ(Trace::ParseChannels(c.list, mask, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(mask, c.mask);
        } else {
            EXPECT_THAT(error, ::testing::HasSubstr("expected all or a comma-separated list"));
        }
    }
}

TEST(Trace, AChannelThatIsOffBuildsNoTextAndWritesNothing) {
    ScopedTraceCapture capture(Trace::Bit(TraceChannel::Audio));
    int built = 0;
    // Emit takes a function that makes the text and calls it only when the channel is on. The
    // counter therefore ends at 1, from the Audio call alone.
    Trace::Emit(TraceChannel::Bus, [&] {
        ++built;
        return std::string("published");
    });
    Trace::Write(TraceChannel::Scene, "loaded");
    Trace::Emit(TraceChannel::Audio, [&] {
        ++built;
        return std::string("play");
    });
    EXPECT_EQ(built, 1);
    EXPECT_EQ(capture.Entries(), (std::vector<TraceEntry>{{TraceChannel::Audio, "play"}}));
}

TEST(Trace, CaptureRestoresTheChannelsItFound) {
    // Read rather than assumed to be zero, because channels may already be on when this test
    // starts.
    const Trace::Mask before = Trace::EnabledChannels();
    {
        ScopedTraceChannels outer(Trace::Bit(TraceChannel::Ads));
        {
            // Without an argument a capture turns on every channel. The scopes are nested, so each
            // one has to put back what it found: first Ads alone, then the initial mask.
            ScopedTraceCapture capture;
            EXPECT_EQ(Trace::EnabledChannels(), Trace::ALL);
        }
        EXPECT_EQ(Trace::EnabledChannels(), Trace::Bit(TraceChannel::Ads));
    }
    EXPECT_EQ(Trace::EnabledChannels(), before);
}

// A build with two scenes of one root each, made in code.
class TwoScenes final : public SceneSource {
public:
    int SceneCount() const override { return 2; }
    bool BuildScene(Engine& engine, int buildIndex, LoadError&) override {
        engine.CreateObject(buildIndex == 0 ? "Startup" : "Game");
        return true;
    }
    // Returns a reference, so the paths are kept as members instead of being built in the call.
    // The index must be 0 or 1.
    const std::string& ScenePath(int buildIndex) const override { return _paths[buildIndex]; }

private:
    std::string _paths[2] = {"scenes/a.json", "scenes/b.json"};
};

TEST(Trace, SceneChannelTellsLoadsInstantiationsAndDestructionsInOrder) {
    Engine engine;
    TwoScenes scenes;
    engine.SetSceneSource(&scenes);
    // Starts before the first load, so that scene 0 is part of the expected list.
    ScopedTraceCapture capture(Trace::Bit(TraceChannel::Scene));

    LoadError error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error));
    // Making a template or a plain object writes no line of its own, so Coin and Track first
    // appear when the copy is made.
    SceneObject& original = engine.CreateTemplateObject("Coin");
    SceneObject& parent = engine.CreateObject("Track");
    SceneObject& copy = engine.Instantiate(original, &parent.GetTransform());
    engine.Tick(0.02f);
    engine.Destroy(copy);
    engine.Tick(0.02f);
    engine.LoadScene(1);
    engine.Tick(0.02f);

    // The load line comes before the destructions that the load causes. Those are reported for the
    // old scene's roots in the order they were made, and the template Coin gets no line. The
    // copy's destruction is told with its full path, as it was while still under Track.
    EXPECT_THAT(capture.Texts(TraceChannel::Scene),
                ElementsAre("load scene 0 scenes/a.json", "instantiate Coin as Track/Coin(Clone)",
                            "destroy Track/Coin(Clone)", "load scene 1 scenes/b.json",
                            "destroy Startup", "destroy Track"));
}

}  // namespace
}  // namespace engine::testing
