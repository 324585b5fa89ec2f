// Wobble engine — draws the screen-space UI over the 3D scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Engine;

struct GlUiSettings {
    std::filesystem::path regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// Draws the UI draw list (UiDrawList) in screen pixels on top of whatever is in the
/// framebuffer: panels as anti-aliased rounded rectangles (a darker lip under those with
/// depth; a pressed control's face sinks onto it), labels through SDL_ttf at their size in
/// screen pixels, so text is rasterised for the window it is shown in and stays crisp.
/// Sprites are drawn as their image's colour: the game's pictures are plain shapes.
///
/// Needs a current GL context from Create to destruction.
class GlUiRenderer {
public:
    static std::unique_ptr<GlUiRenderer> Create(const GlUiSettings& settings, std::string& error);
    ~GlUiRenderer();

    /// Draws the UI of `engine` into a `width` × `height` pixel framebuffer.
    void Draw(Engine& engine, int width, int height, int frame);
    /// Frees text textures not drawn for a while.
    void Evict(int frame);

private:
    struct Impl;
    explicit GlUiRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
