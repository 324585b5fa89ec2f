// Wobble framework — tests of the sprite-swapping toggle and the small UI helpers.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "framework/extends/CustomToggle.h"
#include "framework/extensions/ColorExtensions.h"
#include "framework/utility/AppVersionText.h"

namespace {

using tz::vesk::framework::extends::CustomToggle;

class CustomToggleTest : public ::testing::Test {
protected:
    CustomToggleTest() { tz::vesk::framework::RegisterFrameworkTypes(); }
    ~CustomToggleTest() override { engine.DestroyAllNow(); }

    engine::Engine engine;
};

TEST_F(CustomToggleTest, OnShowsTheOnSpriteOverAClearTargetOffShowsTheOffSpriteInFullColour) {
    engine::SceneObject& object = engine.CreateObject("Toggle");
    object.SetActive(false);
    auto* target = object.AddComponent<engine::Image>();
    target->SetSprite("frame");
    auto* check =
        engine.CreateObject("Check", &object.GetTransform()).AddComponent<engine::Image>();
    auto* toggle = object.AddComponent<CustomToggle>();
    static_cast<engine::Toggle*>(toggle)->_graphic = check;  // the check graphic
    toggle->OnSprite = "on";
    toggle->OffSprite = "off";
    toggle->Color = {0.2f, 0.4f, 0.6f, 0.5f};
    object.SetActive(true);  // the enable step refreshes: on by default

    EXPECT_EQ(check->Sprite(), "on");
    EXPECT_EQ(target->Sprite(), "");
    EXPECT_EQ(target->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));

    engine::PointerEventData click;
    toggle->OnPointerClick(click);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(click.used);
    EXPECT_EQ(target->Sprite(), "off");
    EXPECT_EQ(target->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(check->Sprite(), "on");  // the check graphic keeps its picture

    toggle->SetIsOn(true);  // set by code: the pictures wait for the next enable or click
    EXPECT_EQ(target->Sprite(), "off");
}

TEST_F(CustomToggleTest, SetAlphaOnAGraphicAndTheVersionLabels) {
    engine::SceneObject& object = engine.CreateObject("Label");
    object.SetActive(false);
    auto* label = object.AddComponent<engine::Text>();
    label->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    tz::vesk::framework::extensions::ColorExtensions::SetAlpha(*label, 1.5f);  // not clamped
    EXPECT_EQ(label->GetColor(), (engine::Color{1.0f, 0.5f, 0.25f, 1.5f}));

    engine::Application application{"1.2.0"};
    engine::ScopedService<engine::Application> service(&application);
    object.AddComponent<tz::vesk::framework::utility::AppVersionText>();
    object.SetActive(true);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(label->GetText(), "V 1.2.0");
}

}  // namespace
