// Wobble engine — an off-screen target the 3D scene is drawn into at a fraction of the screen's
// size, then stretched onto the screen.
#include "engine/render/gl/GlSceneTarget.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

// Keeps a reduced-size framebuffer for the scene and stretches its colour onto the screen. Prepare
// builds the attachments and reuses them while the drawable's size holds; Present reads from them,
// so it must follow a Prepare that returned true. A zero handle means nothing is allocated, a
// state Release restores.
GlSceneTarget::~GlSceneTarget() {
    Release();
}

void GlSceneTarget::Release() {
    if (_framebuffer != 0) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour != 0) glDeleteTextures(1, &_colour);
    if (_depth != 0) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _colour = _depth = 0;
}

bool GlSceneTarget::Prepare(int width, int height, float scale) {
    // A failure is remembered for good, even across size changes, so an incomplete target is not
    // rebuilt on each call.
    if (_failed) return false;
    if (_framebuffer != 0 && width == _forWidth && height == _forHeight) return true;
    Release();
    _forWidth = width;
    _forHeight = height;
    // Rounded to the nearest pixel and kept at 1 or more: 1280 at a scale of 2/3 gives 853, and 1
    // at 0.25 gives 1, not 0.
    _width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    _height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));

    glGenTextures(1, &_colour);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Only level 0 exists, while GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        _failed = true;
    }
    return complete;
}

void GlSceneTarget::Present(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only: GL rejects a linear-filtered blit that includes depth.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The blit ignores the viewport; this sets it for whatever is drawn next at full size.
    glViewport(0, 0, width, height);
}

}  // namespace engine::gl
