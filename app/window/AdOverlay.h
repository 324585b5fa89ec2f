// The simulated ad network on the window: the banner strip and the full-screen placeholders.
#pragma once

#include <memory>
#include <string>

#include "app/window/WindowHost.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class AdSimulation;
}

namespace app {

/// A rectangle in drawable pixels, top-left origin.
struct OverlayRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

/// Where the placeholders go in a drawable of `width` × `height` pixels: inside the safe area,
/// the drawable less the insets (none on a desktop unless --safe-area gives them).
struct AdOverlayLayout {
    OverlayRect safeArea;
    OverlayRect banner;       ///< the strip along the bottom edge of the safe area
    OverlayRect closeButton;  ///< top-right corner of a full-screen ad

    static AdOverlayLayout For(int width, int height, const engine::SafeAreaInsets& insets = {});
};

/// Draws what the simulation has on the screen: the shown banners as a strip at the bottom of
/// the safe area (an ad-sized card in the middle, filled or not yet), and a full-screen
/// interstitial or rewarded placeholder over everything with a close button. The close button
/// and Esc (back) close a full-screen ad at any time; a rewarded ad counts down to its reward
/// and says whether closing now forfeits it. While a full-screen ad is up the game gets no
/// pointer input; a press on the banner strip is kept from the game too.
class AdOverlay final : public WindowOverlay {
public:
    explicit AdOverlay(engine::AdSimulation& simulation);
    ~AdOverlay() override;

    void Draw(int drawableWidth, int drawableHeight) override;
    bool Press(float x, float y) override;
    bool Back() override;
    bool Blocking() const override;
    void ReleaseGl() override;

    /// The texts a full-screen placeholder shows now (title, detail, button), for tests.
    struct Texts {
        std::string title;
        std::string detail;
        std::string button;
    };
    Texts CurrentTexts() const;
    /// The drawable size presses are judged against; Draw keeps it up to date.
    void SetDrawableSize(int width, int height) {
        _width = width;
        _height = height;
    }
    /// The parts of the screen a phone covers; the banner and the close button keep clear.
    void SetSafeAreaInsets(const engine::SafeAreaInsets& insets) { _insets = insets; }

private:
    struct Gl;
    engine::AdSimulation& _simulation;
    std::unique_ptr<Gl> _gl;
    int _width = 0;
    int _height = 0;
    engine::SafeAreaInsets _insets;
    bool _glFailed = false;
};

}  // namespace app
