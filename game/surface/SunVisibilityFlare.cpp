#include "game/surface/SunVisibilityFlare.h"

#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/surface/SunVisibility.h"

namespace orvanta {
namespace {

struct Element {
    float along;  // 0 on the sun, 1 in the middle of the picture, 2 mirrored across it
    float size;   // fraction of the picture's height
    float shape;  // 0 glow, 1 ring, 2 soft disc (the shader's _Shape)
    float r, g, b;
};

// A glow with a star on the sun, then ghosts of the lens towards the opposite side.
constexpr Element kElements[] = {
    {0.0f, 0.55f, 0.0f, 1.00f, 0.95f, 0.85f}, {0.45f, 0.06f, 2.0f, 0.55f, 0.75f, 1.00f},
    {0.70f, 0.035f, 2.0f, 0.90f, 0.70f, 0.40f}, {1.15f, 0.09f, 1.0f, 0.50f, 0.90f, 0.60f},
    {1.40f, 0.05f, 2.0f, 0.70f, 0.50f, 1.00f}, {1.75f, 0.16f, 1.0f, 0.95f, 0.60f, 0.35f},
};

}  // namespace

void FlareLayer::Awake() {
    const std::shared_ptr<engine::Mesh> quad = engine::MeshBuilders::Plane(1.0f, 1.0f, 1, 1);
    for (const Element& e : kElements) {
        engine::GameObject& object = world().CreateGameObject(kElementName, &transform());
        object.setLayer(gameObject().layer());
        object.AddComponent<engine::MeshFilter>(quad);
        auto material = engine::Material::Create(kShaderName, {e.r, e.g, e.b, 1.0f});
        material->SetFloat("_Shape", e.shape);
        object.AddComponent<engine::MeshRenderer>(std::move(material));
        object.SetActive(false);
        elements_.push_back(&object);
    }
}

void FlareLayer::OnDisable() { Hide(); }

void FlareLayer::Hide() {
    for (auto& e : elements_)
        if (e) e->SetActive(false);
}

int FlareLayer::shownElements() const {
    int shown = 0;
    for (const auto& e : elements_)
        if (e && e->activeSelf()) ++shown;
    return shown;
}

void FlareLayer::LateUpdate() {
    if (!sunLight) sunLight = world().Find(SunVisibility::kSunLightName);
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!sunLight || !camera) return Hide();
    const engine::Transform& eye = camera->transform();
    const engine::Vector3 toSun = -sunLight->transform().forward();
    const engine::Vector3 sun = camera->WorldToViewportPoint(eye.position() + toSun * 1000.0f);
    // Behind the camera, or so far outside the picture that no ghost would reach it.
    if (sun.z <= 0.0f || std::abs(sun.x - 0.5f) > 1.5f || std::abs(sun.y - 0.5f) > 1.5f) return Hide();
    const engine::Light* light = sunLight->GetComponent<engine::Light>();
    const engine::Color tint = light ? light->color * light->intensity : engine::Color::white();
    // Fades as the sun leaves the picture.
    const float outside = std::max(std::abs(sun.x - 0.5f), std::abs(sun.y - 0.5f)) - 0.5f;
    const float fade = brightness * engine::Mathf::Clamp01(1.0f - outside / 0.5f);
    // Just beyond the near plane, so nothing of the scene stands in front.
    const float distance = camera->nearClipPlane * 1.5f;
    const float viewHeight = 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const engine::Quaternion facing = eye.rotation() * engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < elements_.size(); ++i) {
        engine::GameObject* object = elements_[i].get();
        if (!object) continue;
        const Element& e = kElements[i];
        const float x = sun.x + (0.5f - sun.x) * e.along, y = sun.y + (0.5f - sun.y) * e.along;
        object->SetActive(true);
        engine::Transform& t = object->transform();
        t.setPosition(camera->ViewportToWorldPoint({x, y, distance}));
        t.setRotation(facing);
        const float size = e.size * viewHeight;
        t.setLocalScale({size, size, size});
        if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
            renderer->material().SetFloat("_Intensity", fade);
            renderer->material().SetColor("_Tint", tint);
        }
    }
}

}  // namespace orvanta
