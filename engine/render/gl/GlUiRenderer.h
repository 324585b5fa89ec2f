// Wobble engine — draws the screen-space UI over the 3D scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

namespace engine {

class Engine;

struct GlUiSettings {
    std::filesystem::path regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// Draws the UI draw list (UiDrawList) in screen pixels on top of whatever is in the
/// framebuffer: panels as anti-aliased rounded rectangles or as sprites of the procedural atlas
/// (UiSpriteAtlas; nine-sliced where the sprite has borders), with a darker lip under those
/// with depth (a pressed control's face sinks onto it), and labels through SDL_ttf at their
/// size in screen pixels, so text is rasterised for the window it is shown in and stays crisp.
/// World-space canvases are drawn inside each camera's view (DrawWorld), hidden by the scene
/// in front of them.
///
/// Needs a current GL context from Create to destruction.
class GlUiRenderer {
public:
    static std::unique_ptr<GlUiRenderer> Create(const GlUiSettings& settings, std::string& error);
    ~GlUiRenderer();

    /// Draws the UI of `engine` into a `width` × `height` pixel framebuffer.
    void Draw(Engine& engine, int width, int height, int frame);
    /// Draws the world-space canvases of `engine` as seen through `viewProjection`, depth-tested
    /// against the scene drawn so far. Leaves the depth test on, depth writes on, blending off.
    void DrawWorld(Engine& engine, const glm::mat4& viewProjection, int width, int height,
                   int frame);
    /// Frees text textures not drawn for a while.
    void Evict(int frame);

private:
    struct Impl;
    explicit GlUiRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
