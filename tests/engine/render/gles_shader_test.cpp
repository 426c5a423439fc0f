// The game's shaders build unchanged for OpenGL ES 3 (the phone build): each program is
// compiled and linked in a GLES 3.0 context made through EGL, with the ES version line.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ShaderLibrary.h"

namespace engine {
namespace {

// Builds a throwaway OpenGL ES 3.0 context through EGL and uses it to compile and link the
// library's shaders as GLSL ES 3.00. The constructor goes step by step from display to config,
// context and surface, and returns at the first failure, so ready() is true only when the context
// is current. The test asks ready() first and skips when it is false, because GL calls need a
// current context. The context object stays in scope for the whole test and releases what it made
// at the end.
class GlesContext {
public:
    GlesContext() {
        // The platform call exists only with this client extension, which is asked for without a
        // display. Without it display_ stays EGL_NO_DISPLAY and the check below ends the setup.
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) return;
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return;
        const EGLint config[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        EGLConfig chosen = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, config, &chosen, 1, &count) || count < 1) return;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, chosen, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT) return;
        const EGLint pbuffer[] = {EGL_WIDTH, 4, EGL_HEIGHT, 4, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, chosen, pbuffer);
        ready_ = eglMakeCurrent(display_, surface_, surface_, context_);
    }
    ~GlesContext() {
        if (display_ == EGL_NO_DISPLAY) return;
        // The context is released first, because EGL puts off destroying a context or surface that
        // is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        // The display stays initialised, as the renderer leaves it: the driver stays loaded.
    }
    bool ready() const { return ready_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    bool ready_ = false;
};

// "" when the stage compiles, else the compiler's log.
std::string Compile(GLuint shader, const std::string& source) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // A failure with an empty log still needs some text, since an empty result means success to
    // the caller.
    return log[0] ? log : "failed without a log";
}

TEST(GlesShaderTest, EveryShaderCompilesAndLinksAsGlslEs300) {
    GlesContext gles;
    if (!gles.ready()) GTEST_SKIP() << "no OpenGL ES 3 context through EGL on this machine";
    ASSERT_FALSE(ShaderLibrary::All().empty());
    for (const ShaderInfo& shader : ShaderLibrary::All()) {
        // Failures in this loop are EXPECTs, so one broken shader does not hide the results of
        // those after it.
        const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
        EXPECT_EQ(Compile(vs, shader.StageSource("VERTEX", ShaderDialect::Gles300)), "") << shader.name << " vertex";
        EXPECT_EQ(Compile(fs, shader.StageSource("FRAGMENT", ShaderDialect::Gles300)), "") << shader.name << " fragment";
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked) << shader.name;
        // Deleting the program detaches both stages, so the two deletes that follow free them at
        // once.
        glDeleteProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
}

}  // namespace
}  // namespace engine
