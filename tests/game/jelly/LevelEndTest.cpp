// Wobble — tests of the finish row: the first trigger marks the finish, each one melts and
// records its multiplier, the ×10 one ends the run at once.
#include "game/jelly/LevelEnd.h"

#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

constexpr const char* DURATION_PREFIX = "[LevelTimerDebug] Level duration: ";

class LevelEndTest : public HazardScene {
protected:
    /// Finish triggers with the given multipliers, 3 units apart from z = 10, and the level
    /// duration log.
    void BuildRow(const std::vector<int>& multipliers, float jellySize) {
        std::string objects = R"({"name": "Timer", "components": [{"type": "LevelTimerDebug"}]})";
        float z = 10.0f;
        for (int m : multipliers) {
            objects += ", " + TriggerBox(0, z, 8,
                                         R"({"type": "LevelEnd", "fields": {"_multiplier": )" +
                                             std::to_string(m) + "}}",
                                         "x" + std::to_string(m));
            z += 3.0f;
        }
        Build(objects, jellySize);
    }
    std::size_t DurationLines() const {
        std::size_t n = 0;
        for (const auto& e : log.Entries()) n += e.message.rfind(DURATION_PREFIX, 0) == 0;
        return n;
    }
};

TEST_F(LevelEndTest, TheJellyMeltsAlongTheRowToTheMultiplierItsWeightReaches) {
    // 0.033 melted every 0.066 s is 0.5 a second; the triggers come every 0.46 s. A jelly of 1.08
    // melts away between ×3 and ×4; a heavier one gets further; one of 3.0 reaches ×10, which
    // ends the run with the multiplier of ×9.
    struct Case {
        float size;
        int multiplier;
    };
    for (const Case& c : {Case{1.08f, 3}, Case{2.0f, 7}, Case{3.0f, 9}}) {
        SCOPED_TRACE(c.size);
        BuildRow({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, c.size);
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return bus->Outcomes() > 0; }, 10.0f));
        Seconds(2.0f);
        EXPECT_TRUE(jelly->IsLevelEnd());
        EXPECT_EQ(jelly->Multiplier(), c.multiplier);
        EXPECT_EQ(bus->levelSuccess, 1);
        EXPECT_EQ(bus->gameOver, 0);
        EXPECT_EQ(DurationLines(), 1u);
        DestroyLevel();
        Frame();
        bus->levelSuccess = bus->gameOver = 0;
        log.Clear();
        queue->PushFingerUp(0, {540, 1200});
    }
}

TEST_F(LevelEndTest, TheTenTriggerReachedFirstEndsTheRunAtOnceAsSuccess) {
    BuildRow({10}, 2.5f);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return bus->Outcomes() > 0; }, 4.0f));
    EXPECT_GT(JellySize(), 2.4f) << "ended by the trigger, not by melting";
    EXPECT_EQ(jelly->Multiplier(), 1);
    Seconds(2.0f);
    EXPECT_EQ(bus->levelSuccess, 1);
    EXPECT_EQ(bus->gameOver, 0);
    EXPECT_EQ(DurationLines(), 1u);
}

}  // namespace
}  // namespace hazard_testing
