/*
 * Takes the picture of a spacecraft in flight in three steps that share takeScreenshotOnNextFrame
 * and targetSpacecraft. RequestThumb stores the target, poses the camera and sets the flag through
 * Aim; Update moves the camera along with the target; OnPostRender clears the flag, writes the PNG
 * and switches the camera off. The target decides what is seen, while the focused vehicle supplies
 * the id in the file name.
 */
#include "game/world/SpacecraftThumb.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"

namespace orvanta {
namespace {

constexpr float kDistance = 50.0f;  // m behind the vehicle
constexpr const char* kPicture = "Spacecraft thumbnail";

// The shortest text that reads back as the same number ("12.5").
std::string Shortest(float value) {
    char text[32];
    // to_chars writes no terminating null, so the string is built from the range up to end.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::to_string(value);
}

// Without a vehicle body the height counts as 0, which still gives a usable view: |0 / 1.8 + 2| =
// 2.
float HeightOf(const engine::GameObject& vehicle) {
    const PartGravity* body = vehicle.GetComponent<PartGravity>();
    return body ? body->spacecraftHeight : 0.0f;
}

}  // namespace

SpacecraftThumb::SpacecraftThumb() { instance = this; }

void SpacecraftThumb::FollowTarget() {
    engine::Camera* cam = camera();
    const engine::GameObject* target = targetSpacecraft.get();
    if (!cam || !target) return;
    const engine::Transform& t = target->transform();
    // The offset is in the vehicle's own axes, so the camera swings round with it and, sharing its
    // rotation, looks along its forward axis.
    cam->transform().SetPositionAndRotation(t.TransformPoint({0.0f, 0.0f, -kDistance}), t.rotation());
}

void SpacecraftThumb::RequestThumb(engine::GameObject& t) {
    targetSpacecraft = &t;
    const float height = HeightOf(t);
    engine::Log::Info("Requested thumb for height " + Shortest(height));
    engine::Camera* cam = CameraFor(kPicture);
    if (!cam) return;
    FollowTarget();
    // A height of 18 gives 18 / 1.8 + 2 = 12, so the view spans 24 units from bottom to top.
    Aim(*cam, kSize, std::fabs(height / 1.8f + 2.0f));
    cam->transform().SetParent(nullptr, true);
}

void SpacecraftThumb::Update() {
    if (!takeScreenshotOnNextFrame) {
        if (engine::Camera* cam = camera()) cam->gameObject().SetActive(false);
    }
    FollowTarget();
}

void SpacecraftThumb::OnPostRender() {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    // Leaving here keeps the flag set, so the request waits until a vehicle is focused.
    if (!focused) return;
    engine::Camera* cam = camera();
    if (!cam) return;
    if (takeScreenshotOnNextFrame && cam->targetTexture) {
        // Cleared before writing, so a failed write is logged once and not tried again on the next
        // frame.
        takeScreenshotOnNextFrame = false;
        if (const PartGravity* body = focused->GetComponent<PartGravity>())
            WritePicture(*cam,
                         engine::Paths::DataRoot() / "Worlds" / "DefaultWorld" / "Thumbs" /
                             (std::to_string(body->id) + ".png"),
                         kPicture);
        else
            engine::Log::Warning(std::string(kPicture) + " not written: the focused vehicle \"" + focused->name() +
                                 "\" has no vehicle body");
    }
    cam->gameObject().SetActive(false);
}

SpacecraftThumb& MakeSpacecraftThumbCamera(engine::World& world) {
    return MakeThumbnailTaker<SpacecraftThumb>(world, "SpacecraftThumbCamera", kDistance);
}

}  // namespace orvanta
