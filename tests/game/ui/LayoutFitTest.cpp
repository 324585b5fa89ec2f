#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/jelly/RaycastFollower.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace ui_testing {
namespace {

/// The game's screens on phones and tablets: every widget inside the safe area, no two
/// widgets side by side overlapping.
class LayoutFitTest : public GameSceneTest {
protected:
    /// Screen rectangle of an element, in pixels.
    engine::UiRect ScreenRect(const engine::RectTransform& rect) {
        const engine::Canvas* canvas = rect.RootCanvas();
        const engine::UiRect local = rect.CanvasRect();
        return {canvas->CanvasToScreen(local.min), local.size * canvas->ScaleFactor()};
    }

    static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
        constexpr float kSlack = 0.5f;  // rounding of the scale
        return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
               inner.Max().x <= outer.Max().x + kSlack && inner.Max().y <= outer.Max().y + kSlack;
    }

    /// Apart by more than the rounding of the scale (elements may share an edge).
    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        const engine::UiRect shrunk{a.min + glm::vec2(0.5f), a.size - glm::vec2(1.0f)};
        return shrunk.Overlaps(b);
    }

    /// Checks the active children of `parent`: inside `area`, apart from each other, and the
    /// same for their own children within themselves. A slider's fill and handle are the
    /// slider's own drawing and sit on each other by design.
    void CheckTree(const engine::RectTransform& parent, const engine::UiRect& area) {
        if (parent.Owner().GetComponent<engine::Slider>()) return;
        std::vector<std::pair<std::string, engine::UiRect>> siblings;
        for (const engine::Transform* child : parent.GetTransform().Children()) {
            if (!child->Owner().ActiveInHierarchy()) continue;
            const auto* rect = child->Owner().GetComponent<engine::RectTransform>();
            if (!rect) continue;
            const engine::UiRect r = ScreenRect(*rect);
            EXPECT_TRUE(Inside(r, area)) << child->Owner().Path();
            for (const auto& [name, other] : siblings)
                EXPECT_FALSE(Overlap(r, other)) << child->Owner().Path() << " overlaps " << name;
            siblings.emplace_back(child->Owner().Path(), r);
            CheckTree(*rect, r);
        }
    }
};

TEST_F(LayoutFitTest, EveryScreenFitsTheSafeAreaOfPhonesAndTablets) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        float topInset, bottomInset;  // fractions of the height
    };
    const Case cases[] = {
        {"9:16 small", {360, 640}, 0.0f, 0.0f},      {"9:16", {1080, 1920}, 0.0f, 0.0f},
        {"9:16 large", {1440, 2560}, 0.0f, 0.0f},    {"9:19.5 notch", {1080, 2340}, 0.05f, 0.02f},
        {"9:21 notch", {1080, 2520}, 0.05f, 0.02f},  {"3:4 tablet", {1536, 2048}, 0.0f, 0.0f},
        {"9:19.5 small", {720, 1560}, 0.05f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue->SetScreenSize(glm::ivec2(c.screen));
        engine::UiSystem& ui = engine::UiSystem::Of(engine);
        ui.SetScreenSize(c.screen);
        ui.SetSafeAreaInsets(
            {.top = c.topInset * c.screen.y, .bottom = c.bottomInset * c.screen.y});
        Build();
        const engine::UiRect safe = ui.SafeArea();

        // The HUD with the play button as it stands before a run.
        CheckTree(*Object("HudCanvas").GetComponent<engine::RectTransform>(), safe);
        const auto* play = engine.FindFirstObjectOfType<RaycastFollower>()
                               ->PlayButton->Owner()
                               .GetComponent<engine::RectTransform>();
        EXPECT_TRUE(Inside(ScreenRect(*play), safe));
        for (const engine::Transform* hud : Object("HudCanvas").GetTransform().Children()) {
            if (!hud->Owner().ActiveInHierarchy()) continue;
            EXPECT_FALSE(ScreenRect(*hud->Owner().GetComponent<engine::RectTransform>())
                             .Overlaps(ScreenRect(*play)))
                << hud->Owner().Path() << " overlaps the play button";
        }

        // Each panel on its own.
        for (const char* panel : {"PanelsCanvas/FailPanel", "PanelsCanvas/SuccessPanel",
                                  "PanelsCanvas/SettingsPanel"}) {
            SCOPED_TRACE(panel);
            Object(panel).SetActive(true);
            CheckTree(*Object("PanelsCanvas").GetComponent<engine::RectTransform>(), safe);
            Object(panel).SetActive(false);
        }
        engine.DestroyAllNow();
    }
}

}  // namespace
}  // namespace ui_testing
