// Wobble engine — a linked GLSL program and its uniform locations.
#pragma once

#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::gl {

/// The first line of every shader for the context in use: GLSL ES 3.00 on OpenGL ES 3, GLSL
/// 3.30 core on desktop OpenGL. The shader bodies are written in the common subset of the two.
std::string ShaderPreamble();

/// Owns one program object; the context must outlive it.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links the two bodies behind the context's preamble. False with the
    /// driver's message in `error`.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
};

}  // namespace engine::gl
