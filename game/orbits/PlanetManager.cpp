/*
 * Moves the bodies in three steps: each orbit is advanced around its parent, the bodies are laid
 * out with the nearest one at the origin, and distant ones are swapped for miniatures. The layout
 * walks the childBodies lists filled in Awake, root to planets to moons, while the other steps
 * walk this object's direct children. The swap reads the positions the layout has set, so it has
 * to come after it.
 */
#include "game/orbits/PlanetManager.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Renderer.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector3;

namespace {

CelestialBody* BodyOf(const GameObject* object) {
    return object ? object->GetComponent<CelestialBody>() : nullptr;
}

// Shows the marker of that name at a position relative to the root times the map scale, when the
// marker is shown at all.
void PlaceMarker(engine::World& world, CelestialBody& body, const DoubleVector3& fromRoot, double scale) {
    if (GameObject* marker = world.Find(body.mapMarkerName())) marker->transform().setPosition((fromRoot * scale).toVector3());
}

}  // namespace

void PlanetManager::Awake() {
    for (engine::Transform* child : transform().children()) {
        CelestialBody* body = child->gameObject().GetComponent<CelestialBody>();
        if (!body) continue;
        // Nothing empties the list here, so a second run would enter each body twice. A body
        // without a parent, such as the root, is entered nowhere.
        if (CelestialBody* parent = body->parent()) parent->childBodies.emplace_back(&child->gameObject());
    }
}

void PlanetManager::Update() {
    const FlightState flight = Flight();
    if (flight.vehicleFocused && flight.nearestPlanet) UpdateAllPositions();
    PlanetAntiKraken();
}

// Repeats the swap so that the far scenery and the miniatures follow a camera focus that has moved
// since Update.
void PlanetManager::LateUpdate() { PlanetAntiKraken(); }

CelestialBody* PlanetManager::root() const {
    if (transform().childCount() == 0) return nullptr;
    return transform().GetChild(0).gameObject().GetComponent<CelestialBody>();
}

void PlanetManager::PlanetOrbit(CelestialBody& body) {
    const CelestialBody* parent = body.parent();
    if (!parent) return;
    // Changes the body's own elements in place, so a second call in the same frame would advance
    // it by the same span again.
    KeplerMath::OrbitalElementsAfterTime(body.OE, parent->mu(), Flight().frameSeconds);
    body.UpdateLocalState();
}

void PlanetManager::UpdateAllPositions() {
    for (engine::Transform* child : transform().children())
        if (CelestialBody* body = child->gameObject().GetComponent<CelestialBody>()) PlanetOrbit(*body);
    // The layout waits until all bodies have advanced, because the offset comes from the nearest
    // body and its parent and must belong to the same moment as the other positions.
    RefreshAllPositions();
}

void PlanetManager::RefreshAllPositions() {
    CelestialBody* rootBody = root();
    if (!rootBody) return;
    // D: the nearest body's position relative to the root.
    DoubleVector3 d;
    if (const CelestialBody* nearest = BodyOf(Flight().nearestPlanet)) {
        d = nearest->localPosition;
        // One parent is enough for the two levels laid out below. With a planet at x = 150e9 m and
        // the nearest body a moon 4e8 m beyond it, d is 150.4e9: the moon lands at 0, the planet
        // at -4e8 and the root at -150.4e9.
        if (const CelestialBody* parent = nearest->parent()) d += parent->localPosition;
    }
    const double scale = mapScaleFactor;
    engine::World& w = world();
    rootBody->transform().setLocalPosition((-d).toVector3());
    for (const engine::Ref<GameObject>& planetObject : rootBody->childBodies) {
        CelestialBody* planet = BodyOf(planetObject.get());
        if (!planet) continue;
        planet->transform().setLocalPosition((planet->localPosition - d).toVector3());
        for (const engine::Ref<GameObject>& moonObject : planet->childBodies) {
            CelestialBody* moon = BodyOf(moonObject.get());
            if (!moon) continue;
            const DoubleVector3 fromRoot = planet->localPosition + moon->localPosition;
            // The moon is a child of this object, not of its planet, so it needs the full offset
            // from the root. Subtracting in double before the conversion matters: near 150e9 m
            // neighbouring floats are about 16 km apart.
            moon->transform().setLocalPosition((fromRoot - d).toVector3());
            // Markers leave out d, so the map stays centred on the root whichever body is nearest.
            PlaceMarker(w, *moon, fromRoot, scale);
        }
        PlaceMarker(w, *planet, planet->localPosition, scale);
    }
}

GameObject* PlanetManager::Lookup(engine::Ref<GameObject>& cache, const char* name) {
    if (!cache.alive()) cache = world().Find(name);
    return cache.get();
}

void PlanetManager::PlanetAntiKraken() {
    GameObject* reallyFar = Lookup(reallyFar_, kReallyFarName);
    GameObject* focus = Lookup(cameraFocus_, kCameraFocusName);
    const Vector3 focusPosition = focus ? focus->transform().position() : Vector3::zero();
    // Done before the flight check, so the far scenery follows the focus even with no vehicle in
    // flight.
    if (reallyFar && focus) reallyFar->transform().setPosition(focusPosition);
    const FlightState flight = Flight();
    if (!flight.vehicleFocused || !flight.nearestPlanet) return;

    const CelestialBody* rootBody = root();
    GameObject* sunMini = rootBody ? rootBody->MiniPlanet.get() : nullptr;
    for (engine::Transform* child : transform().children()) {
        CelestialBody* body = child->gameObject().GetComponent<CelestialBody>();
        if (!body) continue;
        GameObject* mini = body->MiniPlanet.get();
        GameObject* model = body->Model.get();
        const Vector3 p = child->position();
        const double distance = std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y +
                                          static_cast<double>(p.z) * p.z);
        // Measured from the scene origin, not from the camera focus; at exactly the limit the full
        // model is still shown.
        if (distance > kMiniatureDistance) {
            if (model) model->SetActive(false);
            if (!mini) continue;
            mini->SetActive(true);
            // Scaling the offset from the focus keeps the direction in which the body is seen,
            // provided the miniature's parent stands at the focus unrotated.
            mini->transform().setLocalPosition((p - focusPosition) * static_cast<float>(CelestialBody::kMiniScale));
            // The root is the first child, so when it is far away its miniature has already been
            // placed in this pass before the other bodies take their light direction from it.
            Vector3 toSun = sunMini ? sunMini->transform().position() - mini->transform().position() : Vector3::zero();
            const float length = toSun.magnitude();
            // The root's own miniature has no offset from itself; the zero vector avoids a
            // division by zero.
            toSun = length < 1e-5f ? Vector3::zero() : toSun / length;
            if (auto* renderer = mini->GetComponent<engine::Renderer>())
                renderer->material().SetVector("_LightDir", engine::Vector4(toSun, 0.0f));
        } else {
            if (mini) mini->SetActive(false);
            if (model) model->SetActive(true);
        }
    }
}

}  // namespace orvanta
