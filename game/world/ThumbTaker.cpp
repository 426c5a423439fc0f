#include "game/world/ThumbTaker.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"

namespace orvanta {
namespace {

constexpr int kDepthBits = 16;
constexpr int kSamples = 4;  // smooth edges
constexpr float kDistance = 50.0f;  // m in front of the vehicle

// The camera's picture as an RGBA image, rows top to bottom.
engine::Image ReadTarget(const engine::RenderTexture& target) {
    engine::Texture2D picture(target.width(), target.height());
    picture.ReadPixels(target, engine::Rect(0.0f, 0.0f, static_cast<float>(target.width()),
                                            static_cast<float>(target.height())));
    return picture.ToImage();
}

}  // namespace

ThumbTaker::ThumbTaker() { instance = this; }

engine::Camera* ThumbTaker::camera() {
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    return myCamera.get();
}

void ThumbTaker::RequestThumb(float center_x, float center_y, float center_z, float height) {
    engine::Camera* cam = camera();
    if (!cam) {
        engine::Log::Warning("Thumbnail of design \"" + CallScene::CurrentRocket + "\" not taken: ThumbTaker has no camera");
        return;
    }
    engine::GameObject& object = cam->gameObject();
    object.SetActive(true);
    const engine::Vector3 centre{center_x, center_y, center_z};
    object.transform().setPosition(centre + engine::Vector3{0.0f, 0.0f, kDistance});
    object.transform().LookAt(centre);
    cam->orthographic = true;
    cam->targetTexture = std::make_shared<engine::RenderTexture>(kSize, kSize, kDepthBits, kSamples);
    cam->orthographicSize = std::fabs(height * 0.5f + 2.0f);
    takeScreenshotOnNextFrame = true;
    designName_ = CallScene::CurrentRocket;
}

void ThumbTaker::OnPostRender() {
    if (!takeScreenshotOnNextFrame) return;
    takeScreenshotOnNextFrame = false;
    engine::Camera* cam = camera();
    if (!cam || !cam->targetTexture) return;
    // The name of the design that asked, even if the name field changed since.
    if (const std::optional<std::filesystem::path> path = DesignFiles::ThumbPath(designName_)) {
        if (engine::Result<void> written = engine::WritePng(*path, ReadTarget(*cam->targetTexture)); !written)
            engine::Log::Warning("Thumbnail not written: " + written.error());
    }
    cam->gameObject().SetActive(false);
}

engine::Camera& MakeThumbnailCamera(engine::World& world, const std::string& name, float distance) {
    engine::GameObject& object = world.CreateGameObject(name);
    object.SetActive(false);
    engine::Camera& cam = object.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = engine::Color::clear();
    cam.cullingMask = 1u << kPartLayer;
    cam.farClipPlane = 2.0f * distance + 100.0f;
    return cam;
}

ThumbTaker& MakeDesignThumbCamera(engine::World& world) {
    engine::Camera& cam = MakeThumbnailCamera(world, "ThumbCamera", kDistance);
    ThumbTaker& taker = cam.gameObject().AddComponent<ThumbTaker>();
    taker.myCamera = &cam;
    return taker;
}

}  // namespace orvanta
