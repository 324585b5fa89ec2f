// Wobble engine — what draws a frame: the interface every renderer back end implements.
#pragma once

namespace engine {

class Engine;

/// Called by the RenderSystem in the render phase of each frame. A back end reads what it
/// draws from the engine's components (cameras, renderers, particle systems, world texts; see
/// RenderList for a gathered view) and must not change scene state. The application chooses
/// the back end: NullRenderBackend headless, the OpenGL one in a window.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void BeginFrame(Engine& /*engine*/) {}
    virtual void DrawScene(Engine& engine) = 0;
    virtual void EndFrame(Engine& /*engine*/) {}
};

/// Draws nothing and counts the frames it was asked for.
class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame(Engine& /*engine*/) override { ++_framesBegun; }
    void DrawScene(Engine& /*engine*/) override { ++_framesDrawn; }
    void EndFrame(Engine& /*engine*/) override { ++_framesEnded; }

    int FramesBegun() const { return _framesBegun; }
    int FramesDrawn() const { return _framesDrawn; }
    int FramesEnded() const { return _framesEnded; }

private:
    int _framesBegun = 0;
    int _framesDrawn = 0;
    int _framesEnded = 0;
};

}  // namespace engine
