/*
 * Hands the air shell's material the values its shader reads, and builds a planet's air and sea
 * objects. Start looks up the camera and sun and derives the constants once; LateUpdate then
 * measures camera and sun in the shell's own space and uploads everything, frame after frame. A
 * radius, wavelength or scattering field changed later reaches the stored squares and products
 * only if Start runs again. AddAirAndSea sizes the shell from the component's default radii,
 * before Start has run.
 */
#include "game/surface/AtmosphereScattering.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/SeaPatchMesh.h"
#include "game/surface/SeaWaterHandler.h"
#include "game/surface/SunVisibility.h"

namespace orvanta {
namespace {

float InverseFourthPower(float x) { return 1.0f / (x * x * x * x); }

}  // namespace

void AFS::Start() {
    if (!mainCamera) mainCamera = world().Find(kCameraName);
    if (!sunLight) sunLight = world().Find(SunVisibility::kSunLightName);
    // Shorter waves scatter more strongly: red at 0.65 gives about 5.6 and blue at 0.475 about
    // 19.6. The fourth component is carried over as it is, and none of the first three may be
    // zero.
    invWaveLength = {InverseFourthPower(waveLength.x), InverseFourthPower(waveLength.y), InverseFourthPower(waveLength.z),
                     waveLength.w};
    innerRadius2 = innerRadius * innerRadius;
    outerRadius2 = outerRadius * outerRadius;
    KrESun = Kr * ESun;
    KmESun = Km * ESun;
    Kr4PI = Kr * 4.0f * std::numbers::pi_v<float>;
    Km4PI = Km * 4.0f * std::numbers::pi_v<float>;
    // With the default radii the air is 159.28 units thick, so scale is about 0.00628 and
    // scaleOverScaleDepth about 0.0251. Equal radii would divide by zero.
    scale = 1.0f / (outerRadius - innerRadius);
    scaleOverScaleDepth = scale / scaleDepth;
    g2 = g * g;
}

void AFS::LateUpdate() {
    // The shell's shader works in the shell's own units around its centre, where the planet's
    // radius is `innerRadius`: the camera is taken there, not measured from the scene origin in
    // metres, so the sky is right wherever the planet stands and whatever its size.
    const engine::Transform& shell = transform();
    // The light shines along its forward axis, so the axis is negated to point at the sun. While
    // the light or the camera is missing, its last value stays in use.
    if (sunLight) sunLightDirection = shell.InverseTransformDirection(-sunLight->transform().forward()).normalized();
    if (mainCamera) cameraPosition_ = shell.InverseTransformPoint(mainCamera->transform().position());
    cameraHeight = cameraPosition_.magnitude();
    cameraHeight2 = cameraHeight * cameraHeight;

    engine::Renderer* renderer = gameObject().GetComponent<engine::Renderer>();
    if (!renderer) return;
    engine::Material& m = renderer->material();
    m.SetVector("_v4CameraPos", {cameraPosition_.x, cameraPosition_.y, cameraPosition_.z, 0.0f});
    m.SetVector("_v4LightDir", {sunLightDirection.x, sunLightDirection.y, sunLightDirection.z, 0.0f});
    m.SetColor("_cInvWaveLength", {invWaveLength.x, invWaveLength.y, invWaveLength.z, invWaveLength.w});
    m.SetFloat("_fCameraHeight", cameraHeight);
    m.SetFloat("_fCameraHeight2", cameraHeight2);
    m.SetFloat("_fOuterRadius", outerRadius);
    m.SetFloat("_fOuterRadius2", outerRadius2);
    m.SetFloat("_fInnerRadius", innerRadius);
    m.SetFloat("_fInnerRadius2", innerRadius2);
    m.SetFloat("_fKrESun", KrESun);
    m.SetFloat("_fKmESun", KmESun);
    m.SetFloat("_fKr4PI", Kr4PI);
    m.SetFloat("_fKm4PI", Km4PI);
    m.SetFloat("_fScale", scale);
    m.SetFloat("_fScaleDepth", scaleDepth);
    m.SetFloat("_fScaleOverScaleDepth", scaleOverScaleDepth);
    m.SetFloat("_Samples", samples);
    m.SetFloat("_G", g);
    m.SetFloat("_G2", g2);
}

AFS& AddAirAndSea(engine::World& world, engine::GameObject& planet, const CelestialBody& body) {
    engine::GameObject& air = world.CreateGameObject("Atmosphere", &planet.transform());
    AFS& afs = air.AddComponent<AFS>();
    // An ocean radius of 637000 m gives about 0.01 units per metre and a shell scale of about
    // 99.98. That puts innerRadius at sea level and outerRadius about 15.9 km above it.
    // OceanRadius must not be zero.
    const float unitsPerMetre = afs.innerRadius / static_cast<float>(body.OceanRadius);
    air.transform().setLocalScale(engine::Vector3::one() / unitsPerMetre);
    air.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Sphere(afs.outerRadius, 192, 96));
    air.AddComponent<engine::MeshRenderer>(engine::Material::Create("Atmosphere"));

    engine::GameObject& water = world.CreateGameObject("Water", &planet.transform());
    engine::GameObject& sea = world.CreateGameObject("Sea", &water.transform());
    sea.AddComponent<engine::MeshFilter>(SeaPatchMesh());
    sea.AddComponent<engine::MeshRenderer>(engine::Material::Create("Sea"));
    sea.AddComponent<WaterHandler>();
    return afs;
}

}  // namespace orvanta
