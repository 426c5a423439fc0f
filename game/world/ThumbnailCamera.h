#pragma once
// What the two thumbnail components share: an orthographic camera that draws only the parts'
// layer on a transparent background, stays switched off between pictures, is switched on with a
// fresh square target when a picture is asked for, and has its picture written as a PNG after the
// next frame it draws. ThumbTaker pictures designs in the assembly building, SpacecraftThumb the
// focused vehicle in flight.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {
class World;
}

namespace orvanta {

class ThumbnailCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> myCamera;  // the camera on this object unless set
    bool takeScreenshotOnNextFrame = false;

protected:
    // The camera: myCamera, else the one on this object; null when there is none.
    engine::Camera* camera();
    // The same; when there is none, a warning that `picture` is not taken.
    engine::Camera* CameraFor(std::string_view picture);
    // Switches the camera on with a new size x size target and the orthographic half-height, and
    // asks for the picture after its next frame.
    void Aim(engine::Camera& cam, int size, float orthographicSize);
    // Writes what the camera drew to path; a failure is logged as `picture` not written.
    static void WritePicture(const engine::Camera& cam, const std::filesystem::path& path, std::string_view picture);
};

// The inactive camera object both kinds of thumbnail are taken with: orthographic, clear
// background, parts only, seeing a vehicle from distance metres away.
engine::Camera& MakeThumbnailCamera(engine::World& world, const std::string& name, float distance);

// A thumbnail camera object named so, carrying its Taker (a ThumbnailCamera) set to that camera.
template <class Taker>
Taker& MakeThumbnailTaker(engine::World& world, const std::string& name, float distance) {
    engine::Camera& cam = MakeThumbnailCamera(world, name, distance);
    Taker& taker = cam.gameObject().AddComponent<Taker>();
    taker.myCamera = &cam;
    return taker;
}

}  // namespace orvanta
