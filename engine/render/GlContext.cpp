/*
 * Opens an OpenGL 3.3 core context in an SDL window, on SDL's offscreen driver, or through EGL
 * with no window at all, and hides the difference behind one set of calls. Open tries the backends
 * the settings allow and returns a context only when it is current and ready. Each attempt stores
 * its handles in the object as soon as they exist, so the destructor can clean up after a failure
 * at any step. SDL video and the EGL display are shared by the process and outlive the object.
 * Window operations such as swapping and vsync do nothing for the offscreen kinds.
 */
#include "engine/render/GlContext.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

// SDL keeps these attributes for the whole process, so they are reset first to drop earlier
// settings. They must be set before the window is created, because they affect its pixel format as
// well as the context.
void SetContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every picture is drawn into framebuffer objects first: the window needs no depth or samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// eglGetError also clears the stored error, so this must be called once per failure, straight
// after it.
std::string EglErrorText() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(eglGetError()));
    return buffer;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the GL driver's thread-local storage (Mesa, loaded with dlopen) is misread
// by the leak checker's tracking of dynamic TLS blocks on this glibc, which makes the leak
// check itself crash at exit. Without that tracking the check runs; heap checks are unchanged.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

// A windowed request has no fallback. Offscreen, SDL is tried first unless EGL was asked for by
// name, and EGL follows unless SDL was. On failure reason is filled, with both texts joined when
// both were tried; a successful fallback leaves the caller's reason untouched and only logs why
// SDL was passed over.
std::unique_ptr<GlContext> GlContext::Open(const GraphicsSettings& settings, std::string& reason) {
    std::unique_ptr<GlContext> context(new GlContext());
    if (settings.mode == GraphicsMode::Windowed) {
        if (context->OpenSdl(settings, false, reason)) return context;
        return nullptr;
    }
    std::string sdlReason;
    if (settings.offscreenBackend != OffscreenBackend::EglSurfaceless) {
        if (context->OpenSdl(settings, true, sdlReason)) return context;
        if (settings.offscreenBackend == OffscreenBackend::SdlOffscreen) {
            reason = sdlReason;
            return nullptr;
        }
        Log::Info("Graphics: SDL offscreen driver unavailable (" + sdlReason + "); trying a surfaceless EGL context");
    }
    std::string eglReason;
    context.reset(new GlContext());  // nothing of the failed attempt is kept
    if (context->OpenEgl(eglReason)) return context;
    reason = sdlReason.empty() ? eglReason : sdlReason + "; " + eglReason;
    return nullptr;
}

bool GlContext::OpenSdl(const GraphicsSettings& settings, bool offscreen, std::string& reason) {
    // SDL video and the GL driver stay loaded for the rest of the process once started: drivers
    // keep process-wide state they only give back at exit, and reloading them is slow.
    static bool videoStarted = false;
    if (!videoStarted) {
        // The driver is picked while video starts, so the hint must come first. Override priority
        // makes it win over the environment variable. It is reset on failure so that a later
        // windowed attempt can choose a normal driver.
        if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason = std::string("SDL video could not start: ") + SDL_GetError();
            if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            reason = std::string("SDL found no OpenGL driver: ") + SDL_GetError();
            // Undoes the start above, so that with videoStarted still false the next attempt
            // begins afresh.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            return false;
        }
        videoStarted = true;
    }
    kind_ = offscreen ? Kind::SdlOffscreen : Kind::Window;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The first successful start fixes the driver for the process. A window cannot be opened once
    // the offscreen driver runs, nor an offscreen context once a desktop driver does; both
    // mismatches end here.
    if (offscreen != (driver && std::string(driver) == "offscreen")) {
        reason = std::string("SDL video already runs the '") + (driver ? driver : "?") + "' driver";
        return false;
    }
    SetContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) {
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Offscreen, the window is only the holder of the context: its own surface stays tiny.
    const int w = offscreen ? 16 : settings.width, h = offscreen ? 16 : settings.height;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        reason = std::string("SDL could not open a window: ") + SDL_GetError();
        return false;
    }
    // Stored before the context is attempted, so the destructor closes the window if a later step
    // fails.
    window_ = window;
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        reason = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    sdlContext_ = gl;
    // SDL has just made the new context current, which this query needs. The version is major
    // times ten plus minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        reason = "the driver offers OpenGL " + std::to_string(epoxy_gl_version()) + ", 33 or newer is needed";
        return false;
    }
    if (offscreen) {
        // The picture size is only remembered here, since the window itself does not have it.
        offscreenWidth_ = settings.width;
        offscreenHeight_ = settings.height;
    } else {
        // The watch holds this object's address, so the destructor has to remove it.
        SDL_AddEventWatch(&GlContext::WatchEvents, this);
    }
    return true;
}

// Gets the process-wide display, then a configuration, a context and, where the driver demands
// one, a small surface. The static display is set only after eglInitialize succeeds, so a failed
// start can be tried again.
bool GlContext::OpenEgl(std::string& reason) {
    // The display, like SDL video above, stays initialised for the rest of the process.
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY) {
        EGLDisplay candidate = EGL_NO_DISPLAY;
        // The surfaceless platform needs no display server; the default display is the second
        // choice.
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            candidate = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (candidate == EGL_NO_DISPLAY) candidate = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
            reason = "no EGL display (error " + EglErrorText() + ")";
            return false;
        }
        display = candidate;
    }
    eglDisplay_ = display;
    kind_ = Kind::EglSurfaceless;
    // EGL creates OpenGL ES contexts unless told otherwise, so this must precede eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        reason = "EGL offers no desktop OpenGL (error " + EglErrorText() + ")";
        return false;
    }
    // The pbuffer bit is required so that the same configuration can serve the fallback surface
    // below.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an EGL error: the call succeeds with a count of 0, and the text then
    // shows 0x3000, EGL's success code.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        reason = "no EGL configuration for OpenGL (error " + EglErrorText() + ")";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        reason = "no EGL OpenGL 3.3 core context (error " + EglErrorText() + ")";
        return false;
    }
    eglContext_ = context;
    EGLSurface surface = EGL_NO_SURFACE;
    // Without this extension a context cannot be made current with no surface, so a 16x16 pbuffer
    // stands in. With it, surface stays EGL_NO_SURFACE.
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
        const EGLint pbuffer[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbuffer);
        eglSurface_ = surface;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        reason = "EGL could not make its context current (error " + EglErrorText() + ")";
        return false;
    }
    return true;
}

// Also runs for half-opened contexts, hence the check on each handle. The EGL context is released
// first, because destroying a current one is put off until it no longer is. The display is not
// terminated, as later contexts reuse it. On the SDL side the watch goes first, then the context,
// then its window.
GlContext::~GlContext() {
    if (eglDisplay_) {
        auto display = static_cast<EGLDisplay>(eglDisplay_);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (eglSurface_) eglDestroySurface(display, static_cast<EGLSurface>(eglSurface_));
        if (eglContext_) eglDestroyContext(display, static_cast<EGLContext>(eglContext_));
    }
    if (kind_ == Kind::Window && window_) SDL_DelEventWatch(&GlContext::WatchEvents, this);
    if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

// SDL calls this as an event is queued, so a quit is noticed even if other code takes the event
// off the queue. The return value is ignored for watches.
int GlContext::WatchEvents(void* self, SDL_Event* event) {
    if (event->type == SDL_QUIT) static_cast<GlContext*>(self)->quit_ = true;
    return 1;
}

std::string GlContext::backendName() const {
    switch (kind_) {
        case Kind::Window: {
            const char* driver = SDL_GetCurrentVideoDriver();
            return std::string("SDL window (") + (driver ? driver : "?") + ")";
        }
        case Kind::SdlOffscreen: return "SDL offscreen driver";
        case Kind::EglSurfaceless: return "surfaceless EGL";
    }
    return "?";
}

// A window is asked for its drawable size in pixels, which on high-density displays can exceed the
// size given to SetWindowSize. Otherwise the remembered numbers are the answer.
void GlContext::DrawableSize(int& width, int& height) const {
    if (kind_ == Kind::Window) {
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
    } else {
        width = offscreenWidth_;
        height = offscreenHeight_;
    }
}

void GlContext::SetWindowSize(int width, int height) {
    if (kind_ == Kind::Window) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
    } else {
        offscreenWidth_ = width;
        offscreenHeight_ = height;
    }
}

void GlContext::SetFullScreen(bool on) {
    if (kind_ == Kind::Window)
        SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlContext::SetVSync(bool on) {
    if (kind_ != Kind::Window) return;
    // Adaptive sync first (late frames are not held back a whole refresh), then plain vsync.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached for turning vsync off, or when adaptive sync was refused. A failure here is only
    // logged and the swap interval stays as it was.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        Log::Warning(std::string("Graphics: vsync could not be turned ") + (on ? "on" : "off") + ": " + SDL_GetError());
}

// Gathers system events into SDL's queue, which is also when WatchEvents gets to see a quit; the
// events stay queued for whoever polls them.
void GlContext::PumpEvents() {
    if (kind_ == Kind::Window) SDL_PumpEvents();
}

void GlContext::Swap() {
    if (kind_ == Kind::Window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine
