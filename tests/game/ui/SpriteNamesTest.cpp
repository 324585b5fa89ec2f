// A sprite name the atlas does not know draws plain colour without a word, so a misspelt name
// in the content would only show as a flat panel: every picture the shipped scenes name exists.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiSpriteAtlas.h"
#include "framework/extends/CustomToggle.h"
#include "framework/utility/WrapperSprite.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace ui_testing {
namespace {

class SpriteNamesTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpriteNamesTest, EveryNamedSpriteIsInTheAtlas) {
    Build(GetParam());
    const engine::UiSpriteAtlas atlas;
    const auto known = [&](const std::string& name) {
        return name.empty() || atlas.Find(name) != nullptr;
    };
    int named = 0;
    for (const engine::Image* image : engine.FindObjectsOfType<engine::Image>(true)) {
        EXPECT_TRUE(known(image->Sprite())) << image->Owner().Path() << ": " << image->Sprite();
        named += !image->Sprite().empty();
    }
    for (const auto* toggle :
         engine.FindObjectsOfType<tz::vesk::framework::extends::CustomToggle>(true)) {
        EXPECT_TRUE(known(toggle->OnSprite)) << toggle->Owner().Path();
        EXPECT_TRUE(known(toggle->OffSprite)) << toggle->Owner().Path();
    }
    for (const auto* wrapper :
         engine.FindObjectsOfType<tz::vesk::framework::utility::WrapperSprite>(true))
        for (const std::string& name : wrapper->Sprites)
            EXPECT_TRUE(known(name)) << wrapper->Owner().Path() << ": " << name;
    EXPECT_GT(named, 3);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SpriteNamesTest,
                         ::testing::Values("scenes/game.json", "scenes/test_ui.json"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.index == 0 ? "game" : "test_ui");
                         });

}  // namespace
}  // namespace ui_testing
