#include "game/world/SpacecraftThumb.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/vehicle/Part.h"
#include "game/world/ThumbTaker.h"

namespace orvanta {
namespace {

constexpr int kDepthBits = 16;
constexpr int kSamples = 4;  // smooth edges
constexpr float kDistance = 50.0f;  // m behind the vehicle

// The shortest text that reads back as the same number ("12.5").
std::string Shortest(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::to_string(value);
}

float HeightOf(const engine::GameObject& vehicle) {
    const PartGravity* body = vehicle.GetComponent<PartGravity>();
    return body ? body->spacecraftHeight : 0.0f;
}

}  // namespace

SpacecraftThumb::SpacecraftThumb() { instance = this; }

engine::Camera* SpacecraftThumb::camera() {
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    return myCamera.get();
}

void SpacecraftThumb::FollowTarget() {
    engine::Camera* cam = camera();
    const engine::GameObject* target = targetSpacecraft.get();
    if (!cam || !target) return;
    const engine::Transform& t = target->transform();
    cam->transform().SetPositionAndRotation(t.TransformPoint({0.0f, 0.0f, -kDistance}), t.rotation());
}

void SpacecraftThumb::RequestThumb(engine::GameObject& t) {
    targetSpacecraft = &t;
    const float height = HeightOf(t);
    engine::Log::Info("Requested thumb for height " + Shortest(height));
    engine::Camera* cam = camera();
    if (!cam) {
        engine::Log::Warning("Spacecraft thumbnail not taken: SpacecraftThumb has no camera");
        return;
    }
    cam->gameObject().SetActive(true);
    FollowTarget();
    cam->orthographic = true;
    cam->targetTexture = std::make_shared<engine::RenderTexture>(kSize, kSize, kDepthBits, kSamples);
    cam->orthographicSize = std::fabs(height / 1.8f + 2.0f);
    takeScreenshotOnNextFrame = true;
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
    if (!focused) return;
    engine::Camera* cam = camera();
    if (!cam) return;
    if (takeScreenshotOnNextFrame && cam->targetTexture) {
        takeScreenshotOnNextFrame = false;
        const PartGravity* body = focused->GetComponent<PartGravity>();
        if (body) {
            const engine::RenderTexture& target = *cam->targetTexture;
            engine::Texture2D picture(target.width(), target.height());
            picture.ReadPixels(target, engine::Rect(0.0f, 0.0f, static_cast<float>(target.width()),
                                                    static_cast<float>(target.height())));
            const std::filesystem::path path = engine::Paths::DataRoot() / "Worlds" / "DefaultWorld" / "Thumbs" /
                                               (std::to_string(body->id) + ".png");
            if (engine::Result<void> written = engine::WritePng(path, picture.ToImage()); !written)
                engine::Log::Warning("Spacecraft thumbnail not written: " + written.error());
        } else {
            engine::Log::Warning("Spacecraft thumbnail not written: the focused vehicle \"" + focused->name() +
                                 "\" has no vehicle body");
        }
    }
    cam->gameObject().SetActive(false);
}

SpacecraftThumb& MakeSpacecraftThumbCamera(engine::World& world) {
    engine::Camera& cam = MakeThumbnailCamera(world, "SpacecraftThumbCamera", kDistance);
    SpacecraftThumb& thumb = cam.gameObject().AddComponent<SpacecraftThumb>();
    thumb.myCamera = &cam;
    return thumb;
}

}  // namespace orvanta
