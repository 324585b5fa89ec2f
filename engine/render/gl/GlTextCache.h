// Wobble engine — text rasterised by SDL_ttf into GL textures, cached by text and size.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <epoxy/gl.h>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

/// A texture of one text at one pixel size, white glyphs with coverage in alpha (so any colour
/// tints it). `lineHeight` is the font's line skip in pixels: a text of n lines is about
/// n × lineHeight high.
struct TextTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int lineHeight = 1;
    int lastUsedFrame = 0;
};

/// Labels change rarely (a weight label changes a few times a second at most), so each distinct
/// text is rendered once and kept while it is drawn; textures not used for a while are freed.
class GlTextCache {
public:
    explicit GlTextCache(std::filesystem::path fontFile);
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    /// False when SDL_ttf or the font could not be opened; texts are then not drawn.
    bool Available() const { return _available; }
    /// The texture for `text` at `pixelSize`, made on first use; null for an empty text or when
    /// the font is unavailable.
    const TextTexture* Get(const std::string& text, int pixelSize, int frame);
    /// Frees textures not used in the last `frames` frames.
    void Evict(int frame, int frames = 120);

private:
    TTF_Font* Font(int pixelSize);

    std::filesystem::path _fontFile;
    bool _available = false;
    bool _ownsTtf = false;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::pair<std::string, int>, TextTexture> _textures;
};

}  // namespace engine::gl
