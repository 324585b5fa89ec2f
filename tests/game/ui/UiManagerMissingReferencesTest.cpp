/*
 * Runs a UiManager on a bare object, with no tutorial hint or level label assigned, and checks
 * that it logs each gap and still handles bus events. A second manager is then added to show that
 * only the first one responds.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/UiManager.h"

namespace {

using tz::vesk::game::GameEvents;
using tz::vesk::game::UiManager;

TEST(UiManagerMissingReferencesTest, EachUseOfAMissingHintOrLabelLogsItsLineAndCarriesOn) {
    tz::vesk::game::RegisterGameUiTypes();
    GameEvents::Reset();
    engine::ScopedLogCapture log;
    {
        // The inner scope ends the engine while the log capture still exists and before the final
        // bus reset.
        engine::Engine engine;
        engine::TweenSystem::Of(engine);
        auto* ui = engine.CreateObject("UiManager").AddComponent<UiManager>();
        engine.Tick(1.0f / 60.0f);
        ASSERT_EQ(UiManager::Instance(), ui);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "UI: Tutorial canvas group is null during initialization!"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UiManager: Level text is null!"));

        GameEvents::InvokeLevelLoaded(9);
        EXPECT_EQ(ui->Level(), 9);
        EXPECT_TRUE(log.Contains("UI: Level loaded - Displaying level 10 (index: 9)"));
        GameEvents::InvokeGameStart();
        // This is the total after the level load and the game start; the message from
        // initialization is worded differently and not included.
        EXPECT_EQ(log.Count("UI: Tutorial canvas group is null!"), 2u);

        // A second manager leaves before it hears anything.
        engine::SceneObject& second = engine.CreateObject("UiManager (2)");
        second.AddComponent<UiManager>();
        engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(UiManager::Instance(), ui);
        GameEvents::InvokeLevelLoaded(1);
        // Two listening managers would have logged this line twice.
        EXPECT_EQ(log.Count("UI: Level loaded - Displaying level 2 (index: 1)"), 1u);
        engine.DestroyAllNow();
    }
    GameEvents::Reset();
}

}  // namespace
