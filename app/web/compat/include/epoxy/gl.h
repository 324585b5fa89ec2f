// Stands in for libepoxy on the web, where the GL entry points are WebGL 2 through
// Emscripten's <GLES3/gl3.h> and there is nothing to load: the context is always OpenGL ES
// 3.0. Stays as long as the native build loads GL through epoxy.
#pragma once

#include <GLES3/gl3.h>

inline int epoxy_gl_version() {
    return 30;
}
inline bool epoxy_is_desktop_gl() {
    return false;
}
