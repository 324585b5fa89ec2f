// Wobble engine — a linked GLSL program and its uniform locations.
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine::gl {

namespace {

// Builds GLSL programs from shader bodies and reports failures as text. Build compiles both stages
// through Compile, which puts the context's preamble in front of each body, then links them;
// InfoLog fetches the driver's message when a step fails. A program replaces the one already held
// only after it has linked, so a failed rebuild leaves the old one usable.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator; with no log, a single zero byte remains and the
    // result is an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure with the log in `error`; the failed shader is deleted here, so the caller
// has nothing to release.
GLuint Compile(GLenum stage, std::string_view body, std::string& error) {
    const std::string source = ShaderPreamble() + std::string(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// A `#version` line must come before any other code, which is why this text leads the source. ES
// fragment shaders have no default float precision, hence the extra line there.
std::string ShaderPreamble() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\n";
}

GlProgram::~GlProgram() {
    if (_program != 0) glDeleteProgram(_program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody,
                      std::string_view fragmentBody, std::string& error) {
    std::string stageError;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody, stageError);
    if (vertex == 0) {
        error = std::string(name) + " vertex shader: " + stageError;
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody, stageError);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = std::string(name) + " fragment shader: " + stageError;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion, and go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations belong to one program, so those fetched before a rebuild must be looked up
    // again.
    if (_program != 0) glDeleteProgram(_program);
    _program = program;
    return true;
}

}  // namespace engine::gl
