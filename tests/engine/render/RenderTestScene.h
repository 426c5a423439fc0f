/*
 * Adds scene-building helpers on top of GraphicsScene, which supplies the world they fill. Each
 * helper creates a game object, places it and attaches its components, then returns a reference
 * into the world, so the result must not be used after the scene is gone.
 */
#pragma once
// A world with a renderer for the picture tests: offscreen when a context can be made, with
// helpers to place a camera, a light and meshes, and to take the frame as a decoded PNG.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/GraphicsScene.h"

namespace engine::test {

class RenderScene : public GraphicsScene {
public:
    explicit RenderScene(GraphicsMode mode, int width = 320, int height = 240,
                         OffscreenBackend backend = OffscreenBackend::Auto)
        : GraphicsScene(Settings(mode, width, height, backend)) {}
    // Passes the caller's settings through unchanged, without the backend and quality choices made
    // in Settings.
    explicit RenderScene(const GraphicsSettings& settings) : GraphicsScene(settings) {}

    Camera& AddCamera(const Vector3& position, const Vector3& lookAt, const Color& background) {
        GameObject& o = world.CreateGameObject("Camera");
        // Camera::main() finds the camera by this tag.
        o.setTag("MainCamera");
        o.transform().setPosition(position);
        // Aiming depends on where the camera stands, so the position is set first.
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

private:
    // Static because it runs while the base class is still being constructed. It starts from the
    // base's settings of the same name and then overrides the backend and quality level.
    static GraphicsSettings Settings(GraphicsMode mode, int width, int height, OffscreenBackend backend) {
        GraphicsSettings settings = GraphicsScene::Settings(mode, width, height);
        settings.offscreenBackend = backend;
        settings.qualityLevel = 4;
        return settings;
    }
};

}  // namespace engine::test
