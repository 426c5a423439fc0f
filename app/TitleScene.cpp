/*
 * Sets up the scenery behind the title menu once, after which only the turntable and the exhaust
 * particles move. Most solid pieces come from one helper that gives them mesh, material and layer.
 * The rocket's parts and its exhaust are children of a single object, so turning that object turns
 * them together, while the pad, tower and ascent line have no parent and stand still. The random
 * seeds are fixed, so the stars are laid out alike on each run.
 */
#include "app/TitleScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Turns its object about the vertical axis.
class Turntable : public engine::Component {
public:
    float degreesPerSecond = 12.0f;
    // Scaling by the frame time keeps the speed independent of the frame rate: 12 degrees a second
    // is a full turn in 30 s.
    void Update() override { transform().Rotate(Vector3(0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f)); }
};

// `position` is relative to `parent`, or to the world when that is null. The object ends on layer
// 13, so scenery that belongs on layer 10 has to be moved there by the caller afterwards.
GameObject& Part(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh, const Color& color,
                 engine::Transform* parent, const Vector3& position, float glossiness = 0.35f) {
    GameObject& o = world.CreateGameObject(name, parent);
    o.transform().setLocalPosition(position);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto material = engine::Material::Create("Lit", color);
    material->SetFloat("_Glossiness", glossiness);
    if (glossiness <= 0.0f) material->SetFloat("_Specular", 0.0f);  // matt: soil, concrete
    o.AddComponent<engine::MeshRenderer>(material);
    o.setLayer(13);
    return o;
}

const Color kAccent{0.98f, 0.55f, 0.16f, 1.0f};

}  // namespace

void BuildTitleStage(engine::World& world) {
    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({-4.0f, 3.0f, -15.0f});
    // The aim point lies to the side of the rocket, which stands at x = 0, so the rocket appears
    // about 7 degrees off the middle of the picture.
    cameraObject.transform().LookAt({2.2f, 5.6f, 0.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 45.0f;
    camera.backgroundColor = Color(0.11f, 0.17f, 0.30f, 1.0f);

    GameObject& sunObject = world.CreateGameObject("Sun");
    sunObject.transform().setEulerAngles({35.0f, -40.0f, 0.0f});
    engine::Light& sun = sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
    sun.color = Color(1.0f, 0.93f, 0.82f);
    sun.intensity = 1.05f;

    Part(world, "Ground", engine::MeshBuilders::Plane(600.0f, 600.0f, 1, 1), Color(0.25f, 0.31f, 0.27f), nullptr,
         Vector3::zero(), 0.0f).setLayer(10);
    // Meshes are centred on their position: a pad 0.3 high placed at 0.15 has its underside on the
    // ground and its top at 0.3.
    Part(world, "LaunchPad", engine::MeshBuilders::Cylinder(2.4f, 0.3f, 48), Color(0.58f, 0.58f, 0.56f), nullptr,
         {0.0f, 0.15f, 0.0f}, 0.0f).setLayer(10);
    const Color tower(0.72f, 0.24f, 0.16f);
    // 8 high and centred at 4.3, the tower stands exactly on the pad's top and ends at 8.3.
    Part(world, "Tower", engine::MeshBuilders::Cube({0.5f, 8.0f, 0.5f}), tower, nullptr, {2.0f, 4.3f, 1.4f}).setLayer(10);
    for (float y : {3.2f, 6.2f})
        Part(world, "TowerArm", engine::MeshBuilders::Cube({1.0f, 0.18f, 0.3f}), tower, nullptr, {1.45f, y, 1.4f}).setLayer(10);
    // Low hills on the horizon, a pale moon and a scatter of stars.
    const Color hill(0.17f, 0.22f, 0.22f);
    const Vector3 hills[] = {{-90, 0, 170}, {-35, 0, 200}, {30, 0, 180}, {95, 0, 210}, {150, 0, 190}};
    for (size_t i = 0; i < std::size(hills); ++i) {
        GameObject& h = Part(world, "Hill", engine::MeshBuilders::Sphere(1.0f, 32, 16), hill, nullptr, hills[i], 0.0f);
        // The remainders vary the sizes without random numbers: i = 2 gives a width factor of 63
        // and a height of 7, i = 3 gives 45 and 9.5. The centres are at ground level, so only the
        // upper halves show.
        h.transform().setLocalScale({45.0f + 9.0f * (i % 3), 7.0f + 2.5f * (i % 2), 25.0f});
        h.setLayer(10);
    }
    GameObject& moon = world.CreateGameObject("Moon");
    moon.transform().setPosition({135.0f, 100.0f, 230.0f});
    moon.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Sphere(6.0f, 32, 16));
    // Unlit, so the sun leaves no dark side. At about 285 from the origin the moon is nearer than
    // the stars at 300 and covers those behind it.
    moon.AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit", Color(0.93f, 0.93f, 0.86f)));
    engine::Random stars(2024);
    auto starMaterial = engine::Material::Create("Unlit", Color(0.85f, 0.9f, 1.0f));
    for (int i = 0; i < 90; ++i) {
        // The lower limits on y and z keep the stars above the horizon and in front of the camera.
        // Even the lowest possible one ends about 25 up, clear of the hills, which reach 9.5.
        const Vector3 d = Vector3(stars.Range(-1.0f, 1.0f), stars.Range(0.12f, 1.0f), stars.Range(0.15f, 1.0f)).normalized();
        GameObject& star = world.CreateGameObject("Star");
        star.transform().setPosition(d * 300.0f);
        star.transform().setLocalScale(Vector3::one() * stars.Range(0.5f, 1.2f));
        star.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cube());
        star.AddComponent<engine::MeshRenderer>(starMaterial);
    }

    GameObject& rocket = world.CreateGameObject("Rocket");
    rocket.transform().setPosition({0.0f, 1.4f, 0.0f});  // just lifting off
    rocket.AddComponent<Turntable>();
    engine::Transform* r = &rocket.transform();
    const Color white(0.92f, 0.92f, 0.90f), steel(0.30f, 0.31f, 0.34f), capsule(0.34f, 0.45f, 0.62f);
    // The stack is built upwards from local height 0 with no gaps: engine to 0.6, tank to 3.0,
    // decoupler to 3.16, upper tank to 4.56, capsule to 5.66. Changing one height means moving
    // every part above it.
    Part(world, "Engine", engine::MeshBuilders::Cone(0.5f, 0.28f, 0.6f, 32), steel, r, {0.0f, 0.3f, 0.0f}, 0.7f);
    Part(world, "Tank", engine::MeshBuilders::Cylinder(0.6f, 2.4f, 40), white, r, {0.0f, 1.8f, 0.0f});
    Part(world, "Decoupler", engine::MeshBuilders::Cylinder(0.62f, 0.16f, 40), kAccent, r, {0.0f, 3.08f, 0.0f});
    Part(world, "UpperTank", engine::MeshBuilders::Cylinder(0.6f, 1.4f, 40), white, r, {0.0f, 3.86f, 0.0f});
    Part(world, "Capsule", engine::MeshBuilders::Cone(0.6f, 0.18f, 1.1f, 40), capsule, r, {0.0f, 5.11f, 0.0f}, 0.6f);
    Part(world, "Nose", engine::MeshBuilders::Sphere(0.18f, 20, 12), capsule, r, {0.0f, 5.68f, 0.0f}, 0.6f);
    for (int i = 0; i < 4; ++i) {
        // A triangular plate standing on edge against the tank, facing round it.
        GameObject& fin = Part(world, "Fin", engine::MeshBuilders::Prism(3, 0.45f, 0.06f), kAccent, r, {}, 0.3f);
        const engine::Quaternion yaw = engine::Quaternion::Euler(0.0f, 45.0f + 90.0f * i, 0.0f);
        // The right-hand rotation acts first: the plate is stood on edge, then swung to its place
        // at 45, 135, 225 or 315 degrees.
        fin.transform().setLocalRotation(yaw * engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        // The same yaw turns the offset, so each fin sits 0.78 from the axis, just outside the
        // tank's radius of 0.6.
        fin.transform().setLocalPosition(yaw * Vector3(0.0f, 0.0f, 0.78f) + Vector3(0.0f, 0.95f, 0.0f));
    }

    GameObject& flame = world.CreateGameObject("Exhaust", r);
    flame.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // forward points down
    engine::ParticleSystem& exhaust = flame.AddComponent<engine::ParticleSystem>();
    // 60 a second living 0.5 s each makes about 30 particles at a time.
    exhaust.emissionRate = 60.0f;
    exhaust.startLifetime = 0.5f;
    exhaust.startSpeed = 4.0f;
    exhaust.startSize = 0.45f;
    exhaust.endSizeMultiplier = 3.0f;
    exhaust.coneAngle = 14.0f;
    exhaust.startColor = Color(1.0f, 0.62f, 0.25f, 0.9f);
    exhaust.colorOverLifetimeEnabled = true;
    exhaust.colorOverLifetime.SetKeys({{Color(1.0f, 0.95f, 0.8f), 0.0f}, {Color(1.0f, 0.45f, 0.15f), 0.4f}, {Color(0.5f, 0.2f, 0.1f), 1.0f}},
                                      {{1.0f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}});
    // Particles already emitted stay in the world and do not swing round with the turning rocket.
    exhaust.simulationSpace = engine::ParticleSimulationSpace::World;
    exhaust.SetRandomSeed(7);

    // The planned ascent: straight up from the pad, then turning east, fading as it goes.
    GameObject& ascent = world.CreateGameObject("AscentLine");
    engine::LineRenderer& line = ascent.AddComponent<engine::LineRenderer>();
    std::vector<Vector3> points;
    // The end is included, so 48 steps give 49 points and t reaches exactly 1.
    for (int i = 0; i <= 48; ++i) {
        const float t = static_cast<float>(i) / 48.0f;
        // The square root climbs fast at first while the squares hold the sideways drift back: t =
        // 0.25 gives (1, 12.1, 0.375), t = 1 gives (16, 16.6, 6). The start at 7.6 is just above
        // the rocket's nose.
        points.push_back({16.0f * t * t, 7.6f + 9.0f * std::sqrt(t), 6.0f * t * t});
    }
    line.SetPositions(points);
    line.startWidth = 0.09f;
    line.endWidth = 0.03f;
    engine::Gradient fade;
    fade.SetKeys({{kAccent, 0.0f}, {Color(0.45f, 0.85f, 1.0f), 0.6f}}, {{0.95f, 0.0f}, {0.8f, 0.4f}, {0.0f, 1.0f}});
    line.colorGradient = fade;
}

}  // namespace orvanta
