/*
 * Pictures a design from a fixed point in front of its centre. RequestThumb places and aims the
 * camera and remembers the design's name; OnPostRender, run once the camera has drawn, writes the
 * picture under that name and switches the camera off.
 */
#include "game/world/ThumbTaker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"

namespace orvanta {
namespace {

constexpr float kDistance = 50.0f;  // m in front of the vehicle

}  // namespace

ThumbTaker::ThumbTaker() { instance = this; }

void ThumbTaker::RequestThumb(float center_x, float center_y, float center_z, float height) {
    engine::Camera* cam = CameraFor("Thumbnail of design \"" + CallScene::CurrentRocket + "\"");
    if (!cam) return;
    const engine::Vector3 centre{center_x, center_y, center_z};
    cam->transform().setPosition(centre + engine::Vector3{0.0f, 0.0f, kDistance});
    cam->transform().LookAt(centre);
    // A height of 20 gives a half-height of 12: the vehicle's own 10 plus a margin of 2 above and
    // below.
    Aim(*cam, kSize, std::fabs(height * 0.5f + 2.0f));
    designName_ = CallScene::CurrentRocket;
}

void ThumbTaker::OnPostRender() {
    if (!takeScreenshotOnNextFrame) return;
    // Cleared before the checks below, so a request that finds no camera or target is dropped.
    takeScreenshotOnNextFrame = false;
    engine::Camera* cam = camera();
    if (!cam || !cam->targetTexture) return;
    // The name of the design that asked, even if the name field changed since.
    if (const std::optional<std::filesystem::path> path = DesignFiles::ThumbPath(designName_))
        WritePicture(*cam, *path, "Thumbnail of design \"" + designName_ + "\"");
    // Reached even when the name yields no path, so the camera does not go on drawing.
    cam->gameObject().SetActive(false);
}

ThumbTaker& MakeDesignThumbCamera(engine::World& world) {
    return MakeThumbnailTaker<ThumbTaker>(world, "ThumbCamera", kDistance);
}

}  // namespace orvanta
