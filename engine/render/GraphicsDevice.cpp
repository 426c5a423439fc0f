/*
 * Carries a frame through two framebuffers, the scene and the screen. BeginFrame sizes both and
 * clears the scene, RenderCamera draws into the scene or into a render texture's own target, and
 * DrawOverlay copies the scene to the screen before drawing over it. Present then shows the screen
 * target in the window, or just waits for the work offscreen, and ReadScreen reads that same
 * target back. Meshes, textures and render targets are looked up by the address of the engine
 * object, so Forget has to run when one is destroyed.
 */
#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlState.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Copies the scene (resolving its samples) into the screen, scaled to the screen's size.
void FinishScene(GraphicsDevice::State& s) {
    // DrawOverlay and Present both call this. A second copy in the same frame would wipe out the
    // overlay already drawn on the screen.
    if (s.sceneFinished) return;
    s.sceneFinished = true;
    // GL does not allow a scaling blit from a multisampled framebuffer, so the samples are
    // resolved first and the single-sampled fbo is read.
    ResolveTarget(s.scene);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.screen.fbo);
    const bool same = s.scene.width == s.screen.width && s.scene.height == s.screen.height;
    glBlitFramebuffer(0, 0, s.scene.width, s.scene.height, 0, 0, s.screen.width, s.screen.height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

GraphicsDevice::GraphicsDevice() : state_(std::make_unique<State>()) {}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Open(const GraphicsSettings& settings, std::string& reason) {
    if (current_) {
        reason = "another graphics device is open";
        return nullptr;
    }
    auto context = GlContext::Open(settings, reason);
    if (!context) return nullptr;
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->state_->context = std::move(context);
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    // Kept at 1 or more because BeginFrame uses it as the upper bound of a clamp whose lower bound
    // is 1.
    device->state_->maxSamples = std::max(1, static_cast<int>(samples));
    if (settings.screenUnseen) device->state_->screenScale = 0.25f;
    current_ = device.get();
    return device;
}

GraphicsDevice::~GraphicsDevice() {
    state_.reset();
    current_ = nullptr;
}

std::string GraphicsDevice::rendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

std::string GraphicsDevice::backendName() const { return state_->context->backendName(); }

void GraphicsDevice::DrawableSize(int& width, int& height) const { state_->context->DrawableSize(width, height); }
void GraphicsDevice::SetWindowSize(int width, int height) { state_->context->SetWindowSize(width, height); }
void GraphicsDevice::SetFullScreen(bool on) { state_->context->SetFullScreen(on); }
void GraphicsDevice::SetVSync(bool on) { state_->context->SetVSync(on); }
bool GraphicsDevice::quitRequested() const { return state_->context->quitRequested(); }

void GraphicsDevice::BeginFrame(int screenWidth, int screenHeight, const QualitySettings& quality) {
    State& s = *state_;
    s.screenWidth = screenWidth;
    s.screenHeight = screenHeight;
    // The screen target needs no samples and no depth, as it only receives the finished scene and
    // the overlay. A 1280x720 screen that is unseen becomes 320x180 here.
    EnsureTarget(s.screen, std::max(1, static_cast<int>(std::lround(screenWidth * s.screenScale))),
                 std::max(1, static_cast<int>(std::lround(screenHeight * s.screenScale))), 1, 0);
    // Both factors multiply: 1280 wide at 0.67 gives 858 pixels, and 214 when the screen is
    // unseen.
    const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f) * s.screenScale;
    const int w = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
    // An antiAliasing of 0 (off) becomes 1 sample.
    const int samples = s.screenScale < 1.0f ? 1 : std::clamp(quality.antiAliasing, 1, s.maxSamples);
    EnsureTarget(s.scene, w, h, samples, 24);
    glBindFramebuffer(GL_FRAMEBUFFER, s.scene.drawFbo());
    glViewport(0, 0, w, h);
    // glClear leaves depth untouched while depth writes are off, so they are switched on before
    // the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.sceneFinished = false;
}

void GraphicsDevice::RenderCamera(Camera& camera, const QualitySettings& quality) {
    State& s = *state_;
    if (const RenderTexture* rt = camera.targetTexture.get()) {
        // The first use adds an empty entry, which stays until Forget removes it.
        GpuTarget& target = s.targets[rt];
        EnsureTarget(target, rt->width(), rt->height(), std::min(rt->antiAliasing(), s.maxSamples), rt->depth());
        if (!target.drawn) {
            // A new target starts as the clear colour, whatever the camera's clear flags.
            glBindFramebuffer(GL_FRAMEBUFFER, target.drawFbo());
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // Render textures keep their own size, so the quality's resolution scale does not apply
        // and the pixel scale is 1.
        DrawCamera(s, camera, quality, target, 1.0f);
        // ReadRenderTexture reads the single-sampled fbo, so each camera's samples are resolved
        // straight away.
        ResolveTarget(target);
        target.drawn = true;
        return;
    }
    // The scene has already been copied, so anything drawn into it now would not reach the screen.
    if (s.sceneFinished) {
        Log::Warning("Graphics: a camera asked to draw to the screen after the overlay; skipped");
        return;
    }
    // Taken from the real, rounded width and not from the setting: 858 / 1280 is 0.6703, not 0.67.
    const float scale = s.screenWidth > 0 ? static_cast<float>(s.scene.width) / s.screenWidth : 1.0f;
    DrawCamera(s, camera, quality, s.scene, scale);
}

void GraphicsDevice::DrawOverlay(const UIBatch& batch) {
    FinishScene(*state_);
    DrawOverlayBatch(*state_, batch);
}

void GraphicsDevice::Present() {
    State& s = *state_;
    // Does nothing after DrawOverlay; it matters for a frame presented without an overlay.
    FinishScene(s);
    if (s.context->windowed()) {
        int w = 0, h = 0;
        // Asked again because the window can differ from the screen target, for instance when it
        // is larger than the limit Graphics puts on the screen size. The blit then stretches the
        // picture to fit.
        s.context->DrawableSize(w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          w == s.screen.width && h == s.screen.height ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        s.context->Swap();
        s.context->PumpEvents();
    } else {
        // Offscreen there is no swap to hold the next frame back: each frame is finished here, so
        // work never piles up and a frame's cost is paid within it.
        glFinish();
    }
    s.presentedOnce = true;
}

bool GraphicsDevice::ReadScreen(Image& image) {
    State& s = *state_;
    if (!s.presentedOnce || !s.screen.fbo) return false;
    const int w = s.screen.width, h = s.screen.height;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    // Rows of four-byte pixels are always a multiple of 4 long, so GL adds no padding and the
    // stride below holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    image.width = w;
    image.height = h;
    image.rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // GL returns the bottom row first while the image starts at the top: with h = 720, row 0
        // goes to row 719.
        uint8_t* dst = image.rgba.data() + static_cast<size_t>(h - 1 - y) * stride;
        std::copy_n(rows.data() + static_cast<size_t>(y) * stride, stride, dst);
        for (size_t x = 3; x < stride; x += 4) dst[x] = 255;  // the screen is opaque
    }
    return true;
}

bool GraphicsDevice::ReadRenderTexture(const RenderTexture& rt, int x, int y, int width, int height,
                                       std::vector<Color32>& out) {
    auto found = state_->targets.find(&rt);
    // On false, out is left as it was.
    if (found == state_->targets.end() || !found->second.drawn) return false;
    out.resize(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, found->second.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL writes four bytes per pixel straight into the vector, which relies on Color32 being
    // exactly that. The block must lie inside the target, since pixels beyond it come back
    // undefined.
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// The entry has to go with the texture: a new one allocated at the same address would otherwise
// find the old GL copy.
void GraphicsDevice::Forget(const Texture2D* texture) {
    auto found = state_->textures.find(texture);
    if (found == state_->textures.end()) return;
    if (found->second.id) glDeleteTextures(1, &found->second.id);
    state_->textures.erase(found);
}

void GraphicsDevice::Forget(const Mesh* mesh) {
    // Comes before the early return, so the report is dropped even for a mesh that has no entry in
    // meshes.
    state_->reportedMeshes.erase(mesh);
    auto found = state_->meshes.find(mesh);
    if (found == state_->meshes.end()) return;
    DestroyMesh(found->second);
    state_->meshes.erase(found);
}

void GraphicsDevice::Forget(const RenderTexture* target) {
    auto found = state_->targets.find(target);
    if (found == state_->targets.end()) return;
    DestroyTarget(found->second);
    state_->targets.erase(found);
}

namespace detail {
// With no device open there are no GL copies to free, so destroying a resource in Null mode or
// after the device has closed does nothing here. The same holds for the two functions below.
void ForgetTexture(const Texture2D* texture) {
    if (GraphicsDevice* d = GraphicsDevice::current()) d->Forget(texture);
}
void ForgetMesh(const Mesh* mesh) {
    if (GraphicsDevice* d = GraphicsDevice::current()) d->Forget(mesh);
}
void ForgetRenderTexture(const RenderTexture* target) {
    if (GraphicsDevice* d = GraphicsDevice::current()) d->Forget(target);
}
}  // namespace detail

}  // namespace engine
