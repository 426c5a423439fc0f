#pragma once
// The OpenGL side of the renderer, behind an interface without GL or SDL types: the context
// (window, offscreen surface or surfaceless EGL), graphics card copies of meshes, textures and
// render targets, and the drawing of cameras and of the overlay. Graphics owns the one device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/platform/Png.h"

namespace engine {

class Camera;
class Mesh;
class RenderTexture;
class Texture2D;
class UIBatch;
struct GraphicsSettings;
struct QualitySettings;
enum class GraphicsMode;

class GraphicsDevice {
public:
    // Opens a context for a Windowed or Offscreen mode; null (with the reason) when it cannot.
    static std::unique_ptr<GraphicsDevice> Open(const GraphicsSettings& settings, std::string& reason);
    // The open device, or null.
    static GraphicsDevice* current() { return current_; }
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    std::string rendererName() const;
    // How the context was made ("SDL window", "SDL offscreen", "EGL surfaceless").
    std::string backendName() const;

    // Window (no effect offscreen).
    void DrawableSize(int& width, int& height) const;
    void SetWindowSize(int width, int height);
    void SetFullScreen(bool on);
    void SetVSync(bool on);
    // The player closed the window.
    bool quitRequested() const;

    // One frame: scene buffers at the scaled size, the cameras, the overlay, presentation.
    void BeginFrame(int screenWidth, int screenHeight, const QualitySettings& quality);
    void RenderCamera(Camera& camera, const QualitySettings& quality);
    void DrawOverlay(const UIBatch& batch);
    void Present();

    // The last presented frame (RGBA, rows top to bottom, opaque).
    bool ReadScreen(Image& image);
    // A block of a render target (rows bottom to top); false when it was never drawn into.
    bool ReadRenderTexture(const RenderTexture& target, int x, int y, int width, int height, std::vector<Color32>& out);

    // Resources being destroyed: their graphics card copies go too.
    void Forget(const Texture2D* texture);
    void Forget(const Mesh* mesh);
    void Forget(const RenderTexture* target);

    struct State;  // the GL objects (GlState.h)

private:
    GraphicsDevice();
    static inline GraphicsDevice* current_ = nullptr;
    std::unique_ptr<State> state_;
};

namespace detail {
// Called by the destructors of textures, meshes and render targets.
void ForgetTexture(const Texture2D* texture);
void ForgetMesh(const Mesh* mesh);
void ForgetRenderTexture(const RenderTexture* target);
}  // namespace detail

}  // namespace engine
