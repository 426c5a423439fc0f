/*
 * Opens the graphics device, falling back from window to offscreen to nothing, keeps the clamped
 * settings and drives each frame. Render begins the frame, draws every active camera and runs the
 * post-render callbacks of its object, then collects the overlay, draws it and presents. The order
 * matters, because the device skips cameras aimed at the screen once the overlay has been drawn.
 * In Null mode device_ is null, so each use checks it first, while camera callbacks and overlay
 * sources still run.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Assert.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

const char* ModeName(GraphicsMode mode) {
    switch (mode) {
        case GraphicsMode::Windowed: return "windowed";
        case GraphicsMode::Offscreen: return "offscreen";
        case GraphicsMode::Null: return "null";
    }
    return "?";
}

constexpr int kMaxScreen = 8192;

}  // namespace

QualitySettings QualitySettings::Preset(int index) {
    // Each row is resolutionScale, antiAliasing, farDetail: index 2 draws at 0.8 of the resolution
    // with 2 samples and 0.7 of the far plane.
    static constexpr QualitySettings kPresets[kPresetCount] = {
        {0.5f, 0, 0.4f}, {0.67f, 0, 0.55f}, {0.8f, 2, 0.7f}, {1.0f, 2, 0.85f}, {1.0f, 4, 1.0f}, {1.0f, 8, 1.0f},
    };
    return kPresets[std::clamp(index, 0, kPresetCount - 1)];
}

Graphics::Graphics(const GraphicsSettings& settings)
    : requested_(settings.mode), width_(std::clamp(settings.width, 1, kMaxScreen)),
      height_(std::clamp(settings.height, 1, kMaxScreen)), fullScreen_(settings.fullScreen), vsync_(settings.vsync) {
    ENGINE_ASSERT(current_ == nullptr, "only one Graphics subsystem may exist at a time");
    current_ = this;
    SetTargetFrameRate(settings.targetFrameRate);
    SetQualityLevel(settings.qualityLevel);

    // The copy carries the clamped size and the mode being tried, so requested_ keeps what the
    // caller asked for. A failed window turns the attempt into Offscreen and falls into the next
    // block; a Null request skips both blocks and opens nothing.
    GraphicsSettings attempt = settings;
    attempt.width = width_;
    attempt.height = height_;
    std::string reason;
    if (attempt.mode == GraphicsMode::Windowed) {
        device_ = GraphicsDevice::Open(attempt, reason);
        if (!device_) {
            Log::Warning("Graphics: no window (" + reason + "); rendering offscreen instead");
            attempt.mode = GraphicsMode::Offscreen;
        }
    }
    if (!device_ && attempt.mode == GraphicsMode::Offscreen) {
        device_ = GraphicsDevice::Open(attempt, reason);
        if (!device_) {
            Log::Warning("Graphics: no offscreen OpenGL context (" + reason +
                         "); running without graphics (null mode): nothing is drawn and no screenshot can be taken");
            attempt.mode = GraphicsMode::Null;
        }
    }
    mode_ = device_ ? attempt.mode : GraphicsMode::Null;
    if (device_) {
        if (mode_ == GraphicsMode::Windowed) {
            // The window may not have the size asked for, so its real drawable size replaces the
            // requested one.
            device_->DrawableSize(width_, height_);
            device_->SetVSync(vsync_);
        }
        Log::Info(std::string("Graphics: ") + ModeName(mode_) + " " + std::to_string(width_) + "x" +
                  std::to_string(height_) + " through " + device_->backendName() + " on " + device_->rendererName());
    } else if (requested_ == GraphicsMode::Null) {
        Log::Info("Graphics: null mode, " + std::to_string(width_) + "x" + std::to_string(height_) + " screen");
    }
}

Graphics::~Graphics() {
    device_.reset();
    current_ = nullptr;
}

Graphics* Graphics::current() { return current_; }

std::string Graphics::rendererName() const { return device_ ? device_->rendererName() : std::string(); }

bool Graphics::quitRequested() const { return device_ && device_->quitRequested(); }

void Graphics::SetScreenSize(int width, int height) {
    width_ = std::clamp(width, 1, kMaxScreen);
    height_ = std::clamp(height, 1, kMaxScreen);
    if (device_) device_->SetWindowSize(width_, height_);
}

void Graphics::SetFullScreen(bool on) {
    fullScreen_ = on;
    if (device_) device_->SetFullScreen(on);
}

void Graphics::SetVSync(bool on) {
    vsync_ = on;
    if (device_) device_->SetVSync(on);
}

void Graphics::SetTargetFrameRate(int framesPerSecond) {
    // 45 becomes 30 and 46 becomes 60.
    const int rate = framesPerSecond > 45 ? 60 : 30;
    if (rate != framesPerSecond)
        Log::Warning("Graphics: target frame rate " + std::to_string(framesPerSecond) + " is not 30 or 60; using " +
                     std::to_string(rate));
    targetFrameRate_ = rate;
}

void Graphics::SetQualityLevel(int index) {
    qualityLevel_ = std::clamp(index, 0, QualitySettings::kPresetCount - 1);
    // Overwrites whatever SetQuality set. SetQuality in turn leaves qualityLevel_ alone, so the
    // level may not describe the quality in use.
    quality_ = QualitySettings::Preset(qualityLevel_);
}

void Graphics::SetQuality(const QualitySettings& quality) {
    quality_.resolutionScale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
    // Rounds up to the next supported count: 1 becomes 0 (off), 3 becomes 4, and anything above 4
    // becomes 8.
    quality_.antiAliasing = quality.antiAliasing <= 1 ? 0 : quality.antiAliasing <= 2 ? 2 : quality.antiAliasing <= 4 ? 4 : 8;
    quality_.farDetail = std::clamp(quality.farDetail, 0.1f, 1.0f);
}

int Graphics::AddOverlaySource(std::function<void(UIBatch&)> source) {
    // Ids only count up, so removing a source does not free its id for a later one.
    const int id = nextOverlayId_++;
    overlaySources_.push_back({id, std::move(source)});
    return id;
}

void Graphics::RemoveOverlaySource(int id) {
    std::erase_if(overlaySources_, [id](const OverlaySource& s) { return s.id == id; });
}

void Graphics::BuildOverlay() {
    overlay_.Clear();
    // A source may add or remove sources while it runs: those changes count from the next frame.
    const auto sources = overlaySources_;
    for (const auto& s : sources) s.fn(overlay_);
}

Image Graphics::ReadScreen() {
    Image image;
    // A failed read is reset to an empty image, so callers see the same result as without a
    // device.
    if (device_ && !device_->ReadScreen(image)) image = Image();
    return image;
}

void Graphics::Render() {
    if (device_) {
        if (mode_ == GraphicsMode::Windowed) {
            // A minimised window has no drawable area: keep the last size until it comes back.
            int w = 0, h = 0;
            device_->DrawableSize(w, h);
            if (w > 0 && h > 0) {
                width_ = std::min(w, kMaxScreen);
                height_ = std::min(h, kMaxScreen);
            }
        }
        device_->BeginFrame(width_, height_, quality_);
    }
    // Callbacks may create or destroy cameras, so the loop runs over its own list of references
    // and not over allCameras(). A camera created during the loop is first drawn next frame.
    std::vector<Ref<Camera>> cameras;
    for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
    for (const Ref<Camera>& ref : cameras) {
        Camera* camera = ref.get();
        // Checked at each camera's turn, since a callback of an earlier one may have disabled or
        // destroyed it.
        if (!camera || !camera->isActiveAndEnabled() || camera->isBeingDestroyed()) continue;
        if (device_) device_->RenderCamera(*camera, quality_);
        // Outside the device check, so the texture is told its clear colour in Null mode too.
        if (camera->targetTexture && camera->clearFlags == CameraClearFlags::SolidColor)
            camera->targetTexture->setLastClearColor(camera->backgroundColor);
        // Post-render callbacks of the camera's object; they may change or destroy anything.
        std::vector<Ref<Component>> components;
        // All references are taken before the first callback runs. From then on the loop no longer
        // touches the camera, which a callback may have destroyed.
        for (const auto& c : camera->gameObject().components()) components.emplace_back(c.get());
        for (const Ref<Component>& c : components)
            if (c.alive() && c->isActiveAndEnabled()) c->OnPostRender();
    }
    BuildOverlay();
    if (device_) {
        device_->DrawOverlay(overlay_);
        device_->Present();
    }
    ++frameCount_;
}

}  // namespace engine
