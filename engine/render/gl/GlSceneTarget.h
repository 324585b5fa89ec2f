// Wobble engine — an off-screen target the 3D scene is drawn into at a fraction of the screen's
// size, then stretched onto the screen.
#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

/// A colour texture and a depth buffer of `scale` × the drawable's size each way, and the
/// framebuffer that joins them. A software rasteriser's frame costs about what its pixels do
/// (most of it a fixed cost per pixel, however little the shader does), so drawing the scene
/// into fewer of them and stretching it bilinearly onto the screen, the UI drawn over it at the
/// screen's own size, is where a fast tier gains most for least of the look. Needs a current
/// context for every call.
class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    /// Makes (or remakes, when the drawable's size changed) the target for a drawable of
    /// `width` × `height`; false when the context cannot make a complete one, and the scene is
    /// then drawn straight onto the screen.
    bool Prepare(int width, int height, float scale);
    /// Copies the target onto the screen's framebuffer, stretched to `width` × `height` with
    /// bilinear filtering, and leaves the screen's framebuffer bound.
    void Present(int width, int height) const;

    GLuint Framebuffer() const { return _framebuffer; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Release();

    GLuint _framebuffer = 0;
    GLuint _colour = 0;
    GLuint _depth = 0;
    int _width = 0;
    int _height = 0;
    /// The drawable's size the target was made for.
    int _forWidth = 0;
    int _forHeight = 0;
    bool _failed = false;
};

}  // namespace engine::gl
