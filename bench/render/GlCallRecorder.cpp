// Records the GL calls a renderer makes, with no context behind them.
#include "bench/render/GlCallRecorder.h"

#include <array>
#include <cstring>
#include <type_traits>

#include <epoxy/gl.h>

namespace bench {

namespace {

// Every entry point the window's renderer and its UI and text drawing call. One missing here
// would reach libepoxy's resolver, which aborts without a context: the recorder fails loudly
// rather than measuring a renderer that silently skipped work.
// clang-format off
#define WOBBLE_RECORDED_GL(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBindBuffer) \
    X(glBindFramebuffer) \
    X(glBindTexture) \
    X(glBindVertexArray) \
    X(glBlendFunc) \
    X(glBlendFuncSeparate) \
    X(glBufferData) \
    X(glBufferSubData) \
    X(glCheckFramebufferStatus) \
    X(glClear) \
    X(glClearColor) \
    X(glColorMask) \
    X(glCompileShader) \
    X(glCreateProgram) \
    X(glCreateShader) \
    X(glDeleteBuffers) \
    X(glDeleteFramebuffers) \
    X(glDeleteProgram) \
    X(glDeleteShader) \
    X(glDeleteTextures) \
    X(glDeleteVertexArrays) \
    X(glDepthFunc) \
    X(glDepthMask) \
    X(glDisable) \
    X(glDisableVertexAttribArray) \
    X(glDrawArrays) \
    X(glDrawArraysInstanced) \
    X(glDrawBuffers) \
    X(glDrawElements) \
    X(glDrawElementsInstanced) \
    X(glEnable) \
    X(glEnableVertexAttribArray) \
    X(glFramebufferTexture2D) \
    X(glGenBuffers) \
    X(glGenFramebuffers) \
    X(glGenTextures) \
    X(glGenVertexArrays) \
    X(glGetError) \
    X(glGetIntegerv) \
    X(glGetProgramInfoLog) \
    X(glGetProgramiv) \
    X(glGetShaderInfoLog) \
    X(glGetShaderiv) \
    X(glGetString) \
    X(glGetUniformLocation) \
    X(glLinkProgram) \
    X(glPixelStorei) \
    X(glPolygonOffset) \
    X(glReadBuffer) \
    X(glReadPixels) \
    X(glScissor) \
    X(glShaderSource) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glTexSubImage2D) \
    X(glUniform1f) \
    X(glUniform1i) \
    X(glUniform2f) \
    X(glUniform2fv) \
    X(glUniform3fv) \
    X(glUniform4f) \
    X(glUniform4fv) \
    X(glUniformMatrix3fv) \
    X(glUniformMatrix4fv) \
    X(glUseProgram) \
    X(glVertexAttribDivisor) \
    X(glVertexAttribPointer) \
    X(glViewport)
// clang-format on

enum Function : std::uint16_t {
// Each entry becomes an index, in list order. epoxy/gl.h defines the plain gl names as macros, but
// operands of ## and # are not expanded, so this yields FN_glClear and the name table "glClear",
// without the epoxy_ prefix. Passing the name through one more macro level would lose that.
#define WOBBLE_ENUM(name) FN_##name,
    WOBBLE_RECORDED_GL(WOBBLE_ENUM)
#undef WOBBLE_ENUM
        FUNCTION_COUNT
};

// Built from the same list as the enum, so NAMES[FN_glClear] is "glClear" wherever an entry is
// inserted.
constexpr std::array<std::string_view, FUNCTION_COUNT> NAMES = {
#define WOBBLE_NAME(name) #name,
    WOBBLE_RECORDED_GL(WOBBLE_NAME)
#undef WOBBLE_NAME
};

/// The entry points as they were before recording started.
struct SavedEntryPoints {
#define WOBBLE_SAVED(name) decltype(epoxy_##name) saved_##name = nullptr;
    WOBBLE_RECORDED_GL(WOBBLE_SAVED)
#undef WOBBLE_SAVED
};

}  // namespace

/// What the stand-ins write to.
struct GlCallRecorder::Recording {
    std::vector<GlCall> calls;
    int draws = 0;
    int instances = 0;
    // Starts at 1 because GL reserves 0 for "no object". Buffers, textures, framebuffers, vertex
    // arrays, programs and shaders all draw from this one counter.
    GLuint nextName = 1;
    // Starts at 0, which is a valid location; GL reports a missing uniform as -1.
    GLint nextUniform = 0;
    SavedEntryPoints saved;
};

namespace {

/// GL entry points are plain function pointers with no room for a context argument, so the
/// one live recorder's state has to be reachable from the stand-ins directly; it is set only
/// while a recorder exists.
GlCallRecorder::Recording* g_recording = nullptr;

// Needs a live recorder, as g_recording is not checked. Draws are told apart by a positive
// instance count: a plain draw of 36 indices followed by an instanced one of 10 leaves draws at 2
// and instances at 11. An instanced draw of zero instances is listed as a call but not counted as
// a draw.
void Record(std::uint16_t function, std::int32_t count = 0, std::int32_t instances = 0) {
    g_recording->calls.push_back({function, count, instances});
    if (instances > 0) {
        g_recording->draws += 1;
        g_recording->instances += instances;
    }
}

// The Id is a template argument, so entry points with the same signature, such as glEnable and
// glDisable, still get separate functions that log separate indices. A non-void result is
// value-initialised, which for glGetError is 0, GL_NO_ERROR.
template <std::uint16_t Id, typename R, typename... A>
R RecordOnly(A... /*arguments*/) {
    Record(Id);
    if constexpr (!std::is_void_v<R>) return R{};
}

template <std::uint16_t Id, typename R, typename... A>
void InstallRecordOnly(R (*&entry)(A...)) {
    entry = &RecordOnly<Id, R, A...>;
}

// On a fresh recorder a request for three names writes 1, 2, 3 and leaves nextName at 4. Deleted
// names are not reused.
template <std::uint16_t Id>
void GenerateNames(GLsizei count, GLuint* names) {
    Record(Id);
    for (GLsizei i = 0; i < count; ++i) names[i] = g_recording->nextName++;
}

template <std::uint16_t Id>
void AnswerObjectQuery(GLuint /*object*/, GLenum query, GLint* value) {
    Record(Id);
    // Compiled, linked and valid, with an empty log (its one character is the terminator).
    *value = query == GL_INFO_LOG_LENGTH ? 1 : GL_TRUE;
}

// Callers may pass a null length or a zero size; the terminator is written only where there is
// room for it.
template <std::uint16_t Id>
void WriteEmptyLog(GLuint /*object*/, GLsizei size, GLsizei* length, GLchar* log) {
    Record(Id);
    if (length != nullptr) *length = 0;
    if (size > 0 && log != nullptr) log[0] = '\0';
}

void DrawArrays(GLenum /*mode*/, GLint /*first*/, GLsizei count) {
    Record(FN_glDrawArrays, count, 1);
}
// The count is per instance, as GL takes it, and is not multiplied by the instances.
void DrawArraysInstanced(GLenum /*mode*/, GLint /*first*/, GLsizei count, GLsizei instances) {
    Record(FN_glDrawArraysInstanced, count, instances);
}
void DrawElements(GLenum /*mode*/, GLsizei count, GLenum /*type*/, const void* /*indices*/) {
    Record(FN_glDrawElements, count, 1);
}
void DrawElementsInstanced(GLenum /*mode*/, GLsizei count, GLenum /*type*/, const void* /*indices*/,
                           GLsizei instances) {
    Record(FN_glDrawElementsInstanced, count, instances);
}

GLuint CreateProgram() {
    Record(FN_glCreateProgram);
    return g_recording->nextName++;
}
GLuint CreateShader(GLenum /*stage*/) {
    Record(FN_glCreateShader);
    return g_recording->nextName++;
}
// The name is ignored, so asking twice for the same uniform gives two different locations, and
// none is ever reported missing.
GLint UniformLocation(GLuint /*program*/, const GLchar* /*name*/) {
    Record(FN_glGetUniformLocation);
    return g_recording->nextUniform++;
}
GLenum FramebufferStatus(GLenum /*target*/) {
    Record(FN_glCheckFramebufferStatus);
    return GL_FRAMEBUFFER_COMPLETE;
}
// Both answers are string literals, so the returned pointer stays valid after the recorder is
// gone.
const GLubyte* String(GLenum name) {
    Record(FN_glGetString);
    const char* text = name == GL_VERSION ? "OpenGL ES 3.2 recorded" : "recorder";
    return reinterpret_cast<const GLubyte*>(text);
}
// One zero is written whatever is asked, so a queried binding reads back as "no object".
void Integers(GLenum /*name*/, GLint* values) {
    Record(FN_glGetIntegerv);
    values[0] = 0;
}

}  // namespace

GlCallRecorder::GlCallRecorder() : _recording(std::make_unique<Recording>()) {
    g_recording = _recording.get();
    g_recording->calls.reserve(4096);
#define WOBBLE_SAVE(name) g_recording->saved.saved_##name = epoxy_##name;
    WOBBLE_RECORDED_GL(WOBBLE_SAVE)
#undef WOBBLE_SAVE
#define WOBBLE_INSTALL(name) InstallRecordOnly<FN_##name>(epoxy_##name);
    WOBBLE_RECORDED_GL(WOBBLE_INSTALL)
#undef WOBBLE_INSTALL
    epoxy_glDrawArrays = &DrawArrays;
    epoxy_glDrawArraysInstanced = &DrawArraysInstanced;
    epoxy_glDrawElements = &DrawElements;
    epoxy_glDrawElementsInstanced = &DrawElementsInstanced;
    epoxy_glGenBuffers = &GenerateNames<FN_glGenBuffers>;
    epoxy_glGenFramebuffers = &GenerateNames<FN_glGenFramebuffers>;
    epoxy_glGenTextures = &GenerateNames<FN_glGenTextures>;
    epoxy_glGenVertexArrays = &GenerateNames<FN_glGenVertexArrays>;
    epoxy_glGetShaderiv = &AnswerObjectQuery<FN_glGetShaderiv>;
    epoxy_glGetProgramiv = &AnswerObjectQuery<FN_glGetProgramiv>;
    epoxy_glGetShaderInfoLog = &WriteEmptyLog<FN_glGetShaderInfoLog>;
    epoxy_glGetProgramInfoLog = &WriteEmptyLog<FN_glGetProgramInfoLog>;
    epoxy_glCreateProgram = &CreateProgram;
    epoxy_glCreateShader = &CreateShader;
    epoxy_glGetUniformLocation = &UniformLocation;
    epoxy_glCheckFramebufferStatus = &FramebufferStatus;
    epoxy_glGetString = &String;
    epoxy_glGetIntegerv = &Integers;
}

// The saved pointers live in the recording, which the member releases only after this body, so
// they are still readable here; g_recording is cleared last because the restore reads through it.
GlCallRecorder::~GlCallRecorder() {
#define WOBBLE_RESTORE(name) epoxy_##name = g_recording->saved.saved_##name;
    WOBBLE_RECORDED_GL(WOBBLE_RESTORE)
#undef WOBBLE_RESTORE
    g_recording = nullptr;
}

// The name and uniform counters carry on, so objects created after a Clear never share a name with
// earlier ones.
void GlCallRecorder::Clear() {
    g_recording->calls.clear();
    g_recording->draws = 0;
    g_recording->instances = 0;
}

// Refers to the live list: later GL calls append to it and Clear empties it, so copy it to keep a
// frame.
const std::vector<GlCall>& GlCallRecorder::Calls() const {
    return g_recording->calls;
}

int GlCallRecorder::DrawCalls() const {
    return g_recording->draws;
}

int GlCallRecorder::DrawnInstances() const {
    return g_recording->instances;
}

// Needs no live recorder. An index of FUNCTION_COUNT or above gives "?".
std::string_view GlCallRecorder::FunctionName(std::uint16_t function) {
    return function < FUNCTION_COUNT ? NAMES[function] : std::string_view("?");
}

}  // namespace bench
