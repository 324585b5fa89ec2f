// The simulated ad network on the window: the banner strip and the full-screen placeholders.
#include "app/window/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <epoxy/gl.h>

#include "engine/core/TextFormat.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/services/AdSimulation.h"

namespace app {

namespace {

// Gl gives this path to its text cache. When the cache returns no texture, Text skips the draw, so
// the quads still appear without their labels.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One quad in pixels: solid colour, or a text texture's alpha tinted by the colour.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 corner;
uniform vec4 rect;      // x, y, width, height in pixels, top-left origin
uniform vec2 viewport;  // drawable size in pixels
out vec2 uv;
void main() {
    vec2 p = rect.xy + corner * rect.zw;
    uv = corner;
    gl_Position = vec4(p.x / viewport.x * 2.0 - 1.0, 1.0 - p.y / viewport.y * 2.0, 0.0, 1.0);
}
)";
// textured picks the mode: Fill sets 0 and the alpha factor is 1, Text sets 1 and only the
// texture's alpha is read. The texture's own rgb is ignored, so one cached text can be tinted in
// different colours.
constexpr const char* kFragment = R"(
in vec2 uv;
uniform vec4 color;
uniform int textured;
uniform sampler2D glyphs;
out vec4 outColor;
void main() {
    float a = textured == 1 ? texture(glyphs, uv).a : 1.0;
    outColor = vec4(color.rgb, color.a * a);
}
)";

// Straight alpha, not premultiplied: Draw blends with GL_SRC_ALPHA, which does the scaling by a.
struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kShade{0.02f, 0.02f, 0.05f, 1.0f};  // a full-screen ad covers the game
constexpr Rgba kCard{0.93f, 0.93f, 0.95f, 1.0f};
constexpr Rgba kCardEmpty{0.3f, 0.3f, 0.34f, 0.6f};
constexpr Rgba kInk{0.08f, 0.08f, 0.1f, 1.0f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kAccent{0.98f, 0.74f, 0.18f, 1.0f};
constexpr Rgba kButton{0.85f, 0.2f, 0.25f, 1.0f};

}  // namespace

// Works out the rectangles that Draw paints and Press tests, so both must pass the same size and
// insets. For 540 × 960 without insets the strip is 75 high at y 885, the button is 65 wide with a
// margin of 20, and its corner lies at (455, 20).
AdOverlayLayout AdOverlayLayout::For(int width, int height, const engine::SafeAreaInsets& insets) {
    AdOverlayLayout layout;
    // At least 1, because Press may come before any size is set, and the clamps below need an
    // upper bound that is not under 0.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    // Overlay rectangles count y from the top, the insets from each edge.
    const float left = std::clamp(insets.left, 0.0f, w - 1.0f);
    const float top = std::clamp(insets.top, 0.0f, h - 1.0f);
    // Negative insets count as 0, and insets larger than the drawable still leave a safe area 1
    // pixel wide or high.
    layout.safeArea = {left, top, std::max(w - left - std::max(insets.right, 0.0f), 1.0f),
                       std::max(h - top - std::max(insets.bottom, 0.0f), 1.0f)};
    // A phone banner is 50 points high on a screen about 640 points tall.
    const float strip = std::round(std::max(24.0f, h * 50.0f / 640.0f));
    layout.banner = {layout.safeArea.x, layout.safeArea.y + layout.safeArea.height - strip,
                     layout.safeArea.width, strip};
    // Sized from the whole drawable rather than the safe area, so insets move the button without
    // shrinking it.
    const float button = std::round(std::max(32.0f, std::min(w, h) * 0.12f));
    const float margin = std::round(button * 0.3f);
    layout.closeButton = {layout.safeArea.x + layout.safeArea.width - button - margin,
                          layout.safeArea.y + margin, button, button};
    return layout;
}

// The GL objects, made by the first Draw that has something to show. Creating and destroying them
// both need the context to be current.
struct AdOverlay::Gl {
    engine::gl::GlProgram program;
    engine::gl::GlTextCache texts{kFont};
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    // -1 is the location that glUniform calls silently ignore.
    GLint rect = -1, viewport = -1, color = -1, textured = -1, glyphs = -1;
    // Counts the Draw calls that got as far as drawing; it stamps each text lookup and is what
    // Evict is given.
    int frame = 0;

    // A name is still 0 when Build failed before generating it, so there is nothing to delete.
    ~Gl() {
        if (buffer != 0) glDeleteBuffers(1, &buffer);
        if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
    }

    bool Build(std::string& error) {
        if (!program.Build("ad overlay", kVertex, kFragment, error)) return false;
        rect = program.Uniform("rect");
        viewport = program.Uniform("viewport");
        color = program.Uniform("color");
        textured = program.Uniform("textured");
        glyphs = program.Uniform("glyphs");
        // Top left, top right, bottom left, bottom right: the order a four-vertex triangle strip
        // needs to cover the unit square.
        const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array records the buffer bound at this moment, so Draw only has to bind the
        // vertex array.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        return true;
    }

    // Like Text, expects Draw to have bound the program and the vertex array already.
    void Fill(const OverlayRect& r, Rgba c) {
        glUniform4f(rect, r.x, r.y, r.width, r.height);
        glUniform4f(color, c.r, c.g, c.b, c.a);
        // Set on each call, since a Text call before this one leaves it at 1.
        glUniform1i(textured, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    /// `text` centred on (cx, cy) at `size` pixels.
    void Text(const std::string& text, float cx, float cy, int size, Rgba c) {
        const engine::gl::TextTexture* t = texts.Get(text, size, frame);
        if (t == nullptr) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->texture);
        glUniform1i(glyphs, 0);
        glUniform1i(textured, 1);
        const float w = static_cast<float>(t->width);
        const float h = static_cast<float>(t->height);
        // Whole pixels keep the texels aligned with the screen: a text 101 wide centred on 270
        // would start at 219.5 and is moved to 220.
        glUniform4f(rect, std::round(cx - w * 0.5f), std::round(cy - h * 0.5f), w, h);
        glUniform4f(color, c.r, c.g, c.b, c.a);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

AdOverlay::AdOverlay(engine::AdSimulation& simulation) : _simulation(simulation) {}

// Defined here because the unique_ptr needs the complete Gl to delete it.
AdOverlay::~AdOverlay() = default;

// Call while the context is still current. A later Draw builds the objects again unless a build
// has failed before.
void AdOverlay::ReleaseGl() {
    _gl.reset();
}

bool AdOverlay::Blocking() const {
    return _simulation.Showing() != nullptr;
}

AdOverlay::Texts AdOverlay::CurrentTexts() const {
    const engine::AdSimulation::FullscreenAd* ad = _simulation.Showing();
    if (ad == nullptr) return {};
    if (ad->kind != engine::AdKind::Rewarded)
        return {"Interstitial ad", ad->networkName + " - simulated", "Close"};
    if (ad->rewardGranted) return {"Rewarded ad", "Reward granted", "Close"};
    // Rounded up, so 0.2 s left still reads 1s and 0s shows only when nothing remains.
    const int seconds = static_cast<int>(std::ceil(ad->Remaining()));
    return {"Rewarded ad", "Reward in " + std::to_string(seconds) + "s", "Close (no reward)"};
}

// Returns true when the game must not see the press. x and y are drawable pixels with y down,
// judged against the size last set.
bool AdOverlay::Press(float x, float y) {
    const AdOverlayLayout layout = AdOverlayLayout::For(_width, _height, _insets);
    if (_simulation.Showing() != nullptr) {
        if (layout.closeButton.Contains(x, y)) _simulation.Close();
        return true;  // nothing under a full-screen ad can be pressed
    }
    for (const auto& banner : _simulation.VisibleBanners()) {
        if (banner.position != engine::BannerPosition::BottomCenter ||
            !layout.banner.Contains(x, y))
            continue;
        // An empty network name marks a banner not yet filled: the press is swallowed but counts
        // as no click.
        if (!banner.networkName.empty()) {
            const std::string adUnitId = banner.adUnitId;  // the click may change the list
            _simulation.ClickBanner(adUnitId);
        }
        // Leaves the loop at once, as the click may have invalidated the list being walked.
        return true;
    }
    return false;
}

// False hands the key on to the game; true means it was spent on closing the ad.
bool AdOverlay::Back() {
    if (_simulation.Showing() == nullptr) return false;
    _simulation.Close();
    return true;
}

void AdOverlay::Draw(int drawableWidth, int drawableHeight) {
    // Before the early returns, so that presses are judged against the current size even when
    // nothing is drawn.
    SetDrawableSize(drawableWidth, drawableHeight);
    const auto* ad = _simulation.Showing();
    if (_simulation.VisibleBanners().empty() && ad == nullptr) return;
    // A failed build is remembered, so the warning is printed once and the shaders are not
    // compiled again every frame.
    if (_glFailed) return;
    if (!_gl) {
        _gl = std::make_unique<Gl>();
        std::string error;
        if (!_gl->Build(error)) {
            std::fprintf(stderr, "wobble: warning: ads are not drawn: %s\n", error.c_str());
            _gl.reset();
            _glFailed = true;
            return;
        }
    }
    Gl& gl = *_gl;
    ++gl.frame;
    const AdOverlayLayout layout = AdOverlayLayout::For(drawableWidth, drawableHeight, _insets);

    glViewport(0, 0, drawableWidth, drawableHeight);
    // With no depth test the order of the calls decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    // The vertex shader's y flip makes the quads wind clockwise, which GL takes for back faces by
    // default.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.program.Use();
    glUniform2f(gl.viewport, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    glBindVertexArray(gl.vertexArray);

    const float unit = layout.banner.height;
    for (const auto& banner : _simulation.VisibleBanners()) {
        if (banner.position != engine::BannerPosition::BottomCenter) continue;
        const OverlayRect& strip = layout.banner;
        gl.Fill(strip, {banner.background.r, banner.background.g, banner.background.b,
                        banner.background.a});
        // The ad itself: 320 × 50 points, as wide as fits.
        const float cardWidth = std::min(strip.width, strip.height * 320.0f / 50.0f);
        // A strip of 540 × 75 gives a card 480 wide, starting at x 30.
        const OverlayRect card{strip.x + (strip.width - cardWidth) * 0.5f, strip.y, cardWidth,
                               strip.height};
        const bool filled = !banner.networkName.empty();
        gl.Fill(card, filled ? kCard : kCardEmpty);
        if (filled)
            gl.Text("Ad - " + banner.networkName, card.x + card.width * 0.5f,
                    card.y + card.height * 0.5f, static_cast<int>(unit * 0.36f), kInk);
    }

    if (ad != nullptr) {
        const Texts texts = CurrentTexts();
        const OverlayRect& safe = layout.safeArea;
        // Covers the whole drawable, insets included, and hides the banners drawn above.
        gl.Fill({0, 0, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)},
                kShade);
        const float cx = safe.x + safe.width * 0.5f;
        const float cy = safe.y + safe.height * 0.45f;
        const float size = std::min(safe.width, safe.height);
        gl.Text(texts.title, cx, cy - size * 0.12f, static_cast<int>(size * 0.08f), kWhite);
        gl.Text(texts.detail, cx, cy, static_cast<int>(size * 0.05f), kAccent);
        // The length check also guards the division below.
        if (ad->kind == engine::AdKind::Rewarded && ad->length > 0.0f) {
            // Progress of the countdown.
            const float bar = safe.width * 0.6f;
            const float done = std::clamp(ad->elapsed / ad->length, 0.0f, 1.0f);
            gl.Fill({cx - bar * 0.5f, cy + size * 0.08f, bar, size * 0.02f},
                    {1.0f, 1.0f, 1.0f, 0.25f});
            // With 1.5 s of 5 s elapsed and a bar 324 wide, 97.2 pixels are filled.
            gl.Fill({cx - bar * 0.5f, cy + size * 0.08f, bar * done, size * 0.02f}, kAccent);
        }
        const OverlayRect& close = layout.closeButton;
        gl.Fill(close, kButton);
        gl.Text("X", close.x + close.width * 0.5f, close.y + close.height * 0.5f,
                static_cast<int>(close.height * 0.55f), kWhite);
        gl.Text(texts.button + " - Esc", cx, safe.y + safe.height * 0.8f,
                static_cast<int>(size * 0.04f), kWhite);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Comes after the last Text call, when no texture from the cache is still needed for this
    // frame.
    gl.texts.Evict(gl.frame);
}

}  // namespace app
