#pragma once
// The OpenGL 3.3 core context and what holds it: an SDL window, SDL's offscreen driver, or a
// surfaceless EGL context. All drawing goes to framebuffer objects, so the holder only matters
// for presenting to a window.
#include <memory>
#include <string>

union SDL_Event;

namespace engine {

struct GraphicsSettings;

class GlContext {
public:
    // Null, with the reason, when no context can be made.
    static std::unique_ptr<GlContext> Open(const GraphicsSettings& settings, std::string& reason);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool windowed() const { return kind_ == Kind::Window; }
    std::string backendName() const;
    void DrawableSize(int& width, int& height) const;
    void SetWindowSize(int width, int height);
    void SetFullScreen(bool on);
    void SetVSync(bool on);
    // Lets the window system deliver its events (they stay queued for the input layer).
    void PumpEvents();
    void Swap();
    bool quitRequested() const { return quit_; }

private:
    enum class Kind { Window, SdlOffscreen, EglSurfaceless };
    GlContext() = default;
    static int WatchEvents(void* self, SDL_Event* event);
    bool OpenSdl(const GraphicsSettings& settings, bool offscreen, std::string& reason);
    bool OpenEgl(std::string& reason);

    Kind kind_ = Kind::Window;
    void* window_ = nullptr;   // SDL_Window
    void* sdlContext_ = nullptr;
    void* eglDisplay_ = nullptr;
    void* eglContext_ = nullptr;
    void* eglSurface_ = nullptr;
    bool quit_ = false;
    int offscreenWidth_ = 0;
    int offscreenHeight_ = 0;
};

}  // namespace engine
