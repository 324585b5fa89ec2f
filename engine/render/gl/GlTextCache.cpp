// Wobble engine — text rasterised by SDL_ttf into GL textures, cached by text and size.
#include "engine/render/gl/GlTextCache.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine::gl {

// Turns strings into GL textures on demand and keeps them, with the opened fonts, in maps until
// they go stale or the cache is destroyed. Get looks up a text and clamped size, falls back to
// Font and SDL_ttf on a miss, and stamps the entry with the caller's frame number; Evict compares
// that stamp to decide what to free. Uploading and freeing both need the GL context to be current.
GlTextCache::GlTextCache(std::filesystem::path fontFile) : _fontFile(std::move(fontFile)) {
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "wobble: warning: text is not drawn: %s\n", TTF_GetError());
            return;
        }
        _ownsTtf = true;
    }
    std::error_code ignored;
    if (!std::filesystem::exists(_fontFile, ignored)) {
        std::fprintf(stderr, "wobble: warning: text is not drawn: no font at %s\n",
                     _fontFile.string().c_str());
        return;
    }
    _available = true;
}

// Fonts are closed before TTF_Quit, which must come last, and the library is shut down only if
// this object started it.
GlTextCache::~GlTextCache() {
    for (auto& [key, entry] : _textures) glDeleteTextures(1, &entry.texture);
    for (auto& [size, font] : _fonts)
        if (font != nullptr) TTF_CloseFont(font);
    if (_ownsTtf) TTF_Quit();
}

// A failed open is stored as null too, so each size tries the file and prints its warning only
// once.
TTF_Font* GlTextCache::Font(int pixelSize) {
    auto found = _fonts.find(pixelSize);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.string().c_str(), pixelSize);
    if (font == nullptr)
        std::fprintf(stderr, "wobble: warning: font %s at %d px: %s\n", _fontFile.string().c_str(),
                     pixelSize, TTF_GetError());
    _fonts.emplace(pixelSize, font);
    return font;
}

const TextTexture* GlTextCache::Get(const std::string& text, int pixelSize, int frame) {
    if (!_available || text.empty()) return nullptr;
    // Clamping comes before the key is built, so requests for 300 and 256 pixels share one entry.
    pixelSize = std::clamp(pixelSize, 4, 256);
    const auto key = std::make_pair(text, pixelSize);
    auto found = _textures.find(key);
    if (found != _textures.end()) {
        found->second.lastUsedFrame = frame;
        return &found->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return nullptr;
    // Wrapped rendering with no wrap width breaks lines at '\n' only.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (rendered == nullptr) return nullptr;
    // Converting to RGBA32 fixes the byte order as R, G, B, A on any platform, matching the
    // GL_RGBA upload below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return nullptr;

    TextTexture entry;
    entry.width = rgba->w;
    entry.height = rgba->h;
    entry.lineHeight = std::max(1, TTF_FontLineSkip(font));
    entry.lastUsedFrame = frame;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are uploaded top first, so texture row 0 is the top of the text.
    SDL_LockSurface(rgba);
    // Surface rows may carry padding. Without it one upload is enough; otherwise storage is
    // allocated first and filled row by row, stepping by pitch.
    if (rgba->pitch == rgba->w * 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        for (int row = 0; row < rgba->h; ++row)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, rgba->w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            static_cast<const unsigned char*>(rgba->pixels) + row * rgba->pitch);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Map nodes do not move on insertion, so the returned pointer stays valid until Evict erases
    // that entry.
    return &_textures.emplace(key, entry).first->second;
}

// With the limit at 120, an entry last used in frame 80 survives frame 200 and is freed at frame
// 201.
void GlTextCache::Evict(int frame, int frames) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (frame - it->second.lastUsedFrame > frames) {
            glDeleteTextures(1, &it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
