/*
 * Moves the sea patch along under the focused vehicle and feeds its material. A call first settles
 * whether the patch is visible, then places and turns it, and finally writes the shader vectors
 * from the same centre and vertical, so placement and shading agree.
 */
#include "game/surface/SeaWaterHandler.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/SunVisibility.h"

namespace orvanta {

void WaterHandler::UpdateWater() {
    engine::GameObject* vehicle = RocketManagement::RocketFocused.get();
    if (!vehicle) return;
    engine::Renderer* renderer = gameObject().GetComponent<engine::Renderer>();
    const engine::Transform* holder = transform().parent();
    const engine::Transform* planetTransform = holder ? holder->parent() : nullptr;
    const CelestialBody* planet = planetTransform ? planetTransform->gameObject().GetComponent<CelestialBody>() : nullptr;
    const PartGravity* gravity = vehicle->GetComponent<PartGravity>();
    engine::GameObject* nearest = RocketManagement::NearestPlanet.get();
    const bool shown = nearest && nearest->name() == kHomePlanetName && gravity && gravity->Altitude < kMaxAltitude;
    // Set before the early return, so leaving the height limit or the home planet also hides the
    // patch.
    if (renderer) renderer->setEnabled(shown && planet);
    if (!shown || !planet || !renderer) return;

    // Straight below the vehicle on the sea level; a vehicle at the planet's centre has no
    // "below", and the patch keeps its last place.
    const engine::DoubleVector3 up = gravity->position.normalized();
    if (up.sqrMagnitude() == 0.0) return;
    const engine::Vector3 n = up.toVector3();
    const engine::Vector3 centre = planetTransform->position();
    // The sum is made in double and rounded to float once, at the end.
    const engine::DoubleVector3 onSea = engine::DoubleVector3(centre) + up * planet->OceanRadius;
    transform().setPosition(onSea.toVector3());
    // Turns the patch only by the angle between its present up and the new vertical, which keeps
    // its heading instead of resetting it.
    transform().setRotation(engine::Quaternion::FromToRotation(transform().up(), n) * transform().rotation());

    // Searched for again on each call until found, then kept. Without the light, the shader gets a
    // zero direction.
    if (!sunLight_) sunLight_ = world().Find(SunVisibility::kSunLightName);
    const engine::Vector3 light = sunLight_ ? sunLight_->transform().forward() : engine::Vector3::zero();
    engine::Material& m = renderer->material();
    m.SetVector("_PlanetPos", {centre.x, centre.y, centre.z, 0.0f});
    m.SetVector("_LightDir", {light.x, light.y, light.z, 0.0f});
    m.SetVector("_NormalDir", {n.x, n.y, n.z, 0.0f});
}

}  // namespace orvanta
