#pragma once
// The renderer subsystem: the window (or an offscreen surface, or nothing at all), every camera of
// the world each frame in depth order, then the interface overlay at full screen resolution.
//   Windowed  - an SDL window with an OpenGL 3.3 core context.
//   Offscreen - the same pictures without a display (SDL's offscreen driver or a surfaceless EGL
//               context): screenshots, thumbnails and picture tests.
//   Null      - no graphics at all: every rendering call is accepted and does nothing, while
//               cameras still project points and rays and the overlay batch is still built.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/UIBatch.h"

namespace engine {

enum class GraphicsMode { Windowed, Offscreen, Null };

// What a quality preset sets.
struct QualitySettings {
    static constexpr int kPresetCount = 6;  // presets 0 (fastest) .. 5 (finest)

    float resolutionScale = 1.0f;  // scene pixels per screen pixel, 0.25 .. 1; the overlay stays sharp
    int antiAliasing = 4;          // multisample count: 0 (off), 2, 4 or 8
    float farDetail = 1.0f;        // fraction of each camera's far plane that is drawn, 0.1 .. 1

    // Preset 0..5; other indices are clamped to that range.
    static QualitySettings Preset(int index);
    bool operator==(const QualitySettings&) const = default;
};

// How an offscreen context is made: SDL's offscreen video driver (EGL), a surfaceless EGL
// context of its own, or the first of those that works.
enum class OffscreenBackend { Auto, SdlOffscreen, EglSurfaceless };

struct GraphicsSettings {
    GraphicsMode mode = GraphicsMode::Null;
    OffscreenBackend offscreenBackend = OffscreenBackend::Auto;
    int width = 1280;
    int height = 720;
    std::string title = "Orvanta";
    bool resizable = true;
    bool fullScreen = false;
    bool vsync = true;
    int targetFrameRate = 60;  // 30 or 60
    int qualityLevel = 3;
    // Offscreen, when no one will look at the screen (no screenshot is taken): the frame is drawn
    // in full, every camera and the overlay, but into a screen a quarter of the size each way and
    // without multisampling, which is most of an offscreen frame's cost. The game sees the screen
    // size above all the same; render textures keep their own sizes.
    bool screenUnseen = false;
};

class GraphicsDevice;

class Graphics : public Subsystem {
public:
    // Opens the window or offscreen surface the settings ask for; when that cannot be done the
    // reason is logged and the renderer runs in Null mode. Add it to the world as a subsystem
    // (world.AddSubsystem) and remove it before the world ends if it is destroyed first.
    explicit Graphics(const GraphicsSettings& settings = {});
    ~Graphics() override;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The renderer of this process, or null when none was created.
    static Graphics* current();

    // The mode actually running (Null when the requested one could not be opened).
    GraphicsMode mode() const { return mode_; }
    GraphicsMode requestedMode() const { return requested_; }
    bool hasContext() const { return mode_ != GraphicsMode::Null; }
    // The graphics card and driver (empty in Null mode).
    std::string rendererName() const;
    // The player closed the window.
    bool quitRequested() const;

    // Screen size in pixels (the window's drawable size; in the other modes as set).
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Resizes the window or the offscreen screen; sizes are clamped to 1 .. 8192.
    void SetScreenSize(int width, int height);

    bool fullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    bool vsync() const { return vsync_; }
    void SetVSync(bool on);
    // Frames a second the run loop paces itself to: 30 or 60 (others are rounded to the nearer).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    int qualityLevel() const { return qualityLevel_; }
    const QualitySettings& quality() const { return quality_; }
    void SetQualityLevel(int index);
    void SetQuality(const QualitySettings& quality);

    // Overlay sources are called every frame, in the order they were added, after all cameras
    // have rendered; they append to one batch that is drawn over the screen.
    int AddOverlaySource(std::function<void(UIBatch&)> source);
    void RemoveOverlaySource(int id);
    // The overlay batch of the last frame.
    const UIBatch& overlayBatch() const { return overlay_; }

    // The last finished frame, overlay included (empty in Null mode or before the first frame; a
    // quarter of the screen size each way when the settings said the screen is unseen).
    Image ReadScreen();
    long frameCount() const { return frameCount_; }

    // One frame: cameras in depth order, their post-render callbacks, the overlay, presentation.
    void Render() override;

    // For the renderer's own components (internal).
    GraphicsDevice* device() { return device_.get(); }

private:
    void BuildOverlay();

    static inline Graphics* current_ = nullptr;

    std::unique_ptr<GraphicsDevice> device_;
    GraphicsMode requested_ = GraphicsMode::Null;
    GraphicsMode mode_ = GraphicsMode::Null;
    int width_ = 1280;
    int height_ = 720;
    bool fullScreen_ = false;
    bool vsync_ = true;
    int targetFrameRate_ = 60;
    int qualityLevel_ = 3;
    QualitySettings quality_;
    struct OverlaySource {
        int id;
        std::function<void(UIBatch&)> fn;
    };
    std::vector<OverlaySource> overlaySources_;
    int nextOverlayId_ = 1;
    UIBatch overlay_;
    long frameCount_ = 0;
};

}  // namespace engine
