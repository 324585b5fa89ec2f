// The game settings model over the preference store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/game/BaseGameModel.h"

namespace tz::vesk::framework::game::testing {
namespace {

class SettingsModel final : public BaseGameModel {};

class GameModel : public ::testing::Test {
protected:
    engine::PreferenceStore store;
    engine::ScopedService<engine::PreferenceStore> provided{&store};
};

TEST_F(GameModel, ConstructionRewritesEveryKeyAsZeroOrOne) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
        std::vector<std::pair<std::string, int>> expected;
    } cases[] = {
        {"fresh store",
         {},
         {{"IsMusicOn", 1},
          {"IsSoundOn", 1},
          {"IsHapticOn", 1},
          {"IsJoystickOn", 1},
          {"IsAdminOn", 0}}},
        {"odd values read as off",
         {{"IsSoundOn", 2}, {"IsAdminOn", 7}, {"IsMusicOn", 0}},
         {{"IsMusicOn", 0},
          {"IsSoundOn", 0},
          {"IsHapticOn", 1},
          {"IsJoystickOn", 1},
          {"IsAdminOn", 0}}},
        {"stored ones kept",
         {{"IsAdminOn", 1}, {"IsHapticOn", 1}, {"IsJoystickOn", -1}},
         {{"IsMusicOn", 1},
          {"IsSoundOn", 1},
          {"IsHapticOn", 1},
          {"IsJoystickOn", 0},
          {"IsAdminOn", 1}}},
    };
    for (const auto& c : cases) {
        store.DeleteAll();
        for (const auto& [key, value] : c.stored) store.SetInt(key, value);
        SettingsModel model;
        for (const auto& [key, value] : c.expected) {
            EXPECT_TRUE(store.HasKey(key)) << c.name << ": " << key;
            EXPECT_EQ(store.GetInt(key), value) << c.name << ": " << key;
        }
    }
}

TEST_F(GameModel, ReadsGoToTheStoreEveryTime) {
    SettingsModel model;
    EXPECT_TRUE(model.IsSoundOn());
    store.SetInt("IsSoundOn", 2);
    EXPECT_FALSE(model.IsSoundOn());
    store.SetInt("IsSoundOn", 1);
    EXPECT_TRUE(model.IsSoundOn());
    store.DeleteKey("IsMusicOn");
    EXPECT_FALSE(model.IsMusicOn());  // absent reads as 0 after construction
}

TEST_F(GameModel, EverySetWritesAndNotifiesEvenWithoutAChange) {
    SettingsModel model;
    model.SetIsHapticOn(true);  // no handler: writes and tells nobody

    std::vector<std::string> names;
    model.SubscribePropertyChanged(
        [&](const core::BaseModel&, const core::PropertyChangedEventArgs& e) {
            names.push_back(e.PropertyName);
        });
    store.SetInt("IsHapticOn", 5);
    model.SetIsHapticOn(true);
    EXPECT_EQ(store.GetInt("IsHapticOn"), 1);
    model.SetIsHapticOn(true);
    model.SetIsAdminOn(true);
    model.SetIsMusicOn(false);
    model.SetIsSoundOn(false);
    model.SetIsJoystickOn(false);
    EXPECT_EQ(names, (std::vector<std::string>{"IsHapticOn", "IsHapticOn", "IsAdminOn", "IsMusicOn",
                                               "IsSoundOn", "IsJoystickOn"}));
    EXPECT_TRUE(model.IsAdminOn());
    EXPECT_EQ(store.GetInt("IsJoystickOn"), 0);
}

}  // namespace
}  // namespace tz::vesk::framework::game::testing
