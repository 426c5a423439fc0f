/*
 * Holds the camera work common to the thumbnail components. MakeThumbnailCamera builds a
 * switched-off camera, Aim gives it a target and switches it on, and WritePicture copies the drawn
 * target into a texture and saves it as PNG. Aim only sets takeScreenshotOnNextFrame; the derived
 * component has to clear it and switch the camera off again.
 */
#include "game/world/ThumbnailCamera.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/vehicle/Part.h"

namespace orvanta {
namespace {

constexpr int kDepthBits = 16;
constexpr int kSamples = 4;  // smooth edges

}  // namespace

engine::Camera* ThumbnailCamera::camera() {
    // The lookup is kept in myCamera and repeated only while that is empty.
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    return myCamera.get();
}

engine::Camera* ThumbnailCamera::CameraFor(std::string_view picture) {
    engine::Camera* cam = camera();
    if (!cam)
        engine::Log::Warning(std::string(picture) + " not taken: the object \"" + gameObject().name() +
                             "\" has no camera");
    return cam;
}

void ThumbnailCamera::Aim(engine::Camera& cam, int size, float orthographicSize) {
    cam.gameObject().SetActive(true);
    cam.orthographic = true;
    // Each request gets its own target, which replaces the one from an earlier request.
    cam.targetTexture = std::make_shared<engine::RenderTexture>(size, size, kDepthBits, kSamples);
    cam.orthographicSize = orthographicSize;
    takeScreenshotOnNextFrame = true;
}

void ThumbnailCamera::WritePicture(const engine::Camera& cam, const std::filesystem::path& path,
                                   std::string_view picture) {
    // Dereferenced unchecked: callers must make sure that targetTexture is set.
    const engine::RenderTexture& target = *cam.targetTexture;
    engine::Texture2D pixels(target.width(), target.height());
    pixels.ReadPixels(target, engine::Rect(0.0f, 0.0f, static_cast<float>(target.width()),
                                           static_cast<float>(target.height())));
    if (engine::Result<void> written = engine::WritePng(path, pixels.ToImage()); !written)
        engine::Log::Warning(std::string(picture) + " not written: " + written.error());
}

engine::Camera& MakeThumbnailCamera(engine::World& world, const std::string& name, float distance) {
    engine::GameObject& object = world.CreateGameObject(name);
    // Switched off before the camera is added, so it draws nothing until Aim activates the object.
    object.SetActive(false);
    engine::Camera& cam = object.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = engine::Color::clear();
    cam.cullingMask = 1u << kPartLayer;
    // For a distance of 50 this gives 200, so the view reaches 150 units beyond the vehicle's
    // centre.
    cam.farClipPlane = 2.0f * distance + 100.0f;
    return cam;
}

}  // namespace orvanta
