#pragma once
// A world with a renderer for the picture tests: offscreen when a context can be made, with
// helpers to place a camera, a light and meshes, and to take the frame as a decoded PNG.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine::test {

struct Rgba {
    int r, g, b, a;
};

// The pixel at (x, y) with y counted from the bottom, as screen points are.
inline Rgba PixelAt(const Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

inline int Brightness(const Rgba& p) { return p.r + p.g + p.b; }

class RenderScene {
public:
    explicit RenderScene(GraphicsMode mode, int width = 320, int height = 240,
                         OffscreenBackend backend = OffscreenBackend::Auto) {
        GraphicsSettings settings;
        settings.mode = mode;
        settings.width = width;
        settings.height = height;
        settings.offscreenBackend = backend;
        settings.qualityLevel = 4;
        graphics = std::make_unique<Graphics>(settings);
        world.AddSubsystem(*graphics);
    }
    ~RenderScene() { world.RemoveSubsystem(*graphics); }

    bool offscreen() const { return graphics->mode() == GraphicsMode::Offscreen; }

    Camera& AddCamera(const Vector3& position, const Vector3& lookAt, const Color& background) {
        GameObject& o = world.CreateGameObject("Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(position);
        o.transform().LookAt(lookAt);
        Camera& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }

    Light& AddSun(const Vector3& eulerAngles, float intensity = 1.0f) {
        GameObject& o = world.CreateGameObject("Sun");
        o.transform().setEulerAngles(eulerAngles);
        Light& l = o.AddComponent<Light>(LightType::Directional);
        l.intensity = intensity;
        return l;
    }

    GameObject& AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        const Vector3& position = Vector3::zero()) {
        GameObject& o = world.CreateGameObject(name);
        o.transform().setPosition(position);
        o.AddComponent<MeshFilter>(std::move(mesh));
        o.AddComponent<MeshRenderer>(std::move(material));
        return o;
    }

    // Runs one frame and returns the screen as the PNG a screenshot would hold, decoded again.
    Image Shot() {
        world.Step(0.02);
        const Image screen = graphics->ReadScreen();
        auto decoded = DecodePng(EncodePng(screen));
        EXPECT_TRUE(decoded.ok()) << decoded.error();
        return decoded.ok() ? decoded.value() : Image();
    }

    World world;
    std::unique_ptr<Graphics> graphics;
};

#define SKIP_WITHOUT_OFFSCREEN(scene)                                                                  \
    if (!(scene).offscreen())                                                                          \
    GTEST_SKIP() << "no offscreen OpenGL context on this machine (see the log above for the reason)"

}  // namespace engine::test
