#pragma once
// The objects of flight, added to a scene: the solar system ("Orvanta_Universe", its far scenery
// and map markers), the camera focus "Target" that follows the focused vehicle with the flight
// camera three levels below it, the spacecraft container "Spacecrafts" with the flight driver,
// the telemetry and the background spacecraft, and the telemetry read-outs under the canvas "UI".
// The spacecraft themselves are built afterwards, from the world's records or a design.
#include <cstdint>
#include <string>

#include "engine/math/DoubleVector.h"
#include "game/scenes/MapViewObjects.h"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace orvanta {

class HiddenSpacecraftsManager;
class RocketManagement;
class Telemetry;
struct SavedRocket;
struct SolarSystemObjects;

struct FlightSceneObjects {
    engine::GameObject* universe = nullptr;      // "Orvanta_Universe"
    engine::GameObject* target = nullptr;        // "Target"
    engine::Camera* camera = nullptr;            // the flight camera under "Target"
    engine::GameObject* spacecrafts = nullptr;   // "Spacecrafts"
    RocketManagement* driver = nullptr;
    Telemetry* telemetry = nullptr;
    HiddenSpacecraftsManager* hidden = nullptr;
    engine::GameObject* readouts = nullptr;      // the telemetry panel under "UI"
    MapViewObjects map;                          // the map view, hidden in the rocket view
};

// Adds the objects, in the order the frame wants them: the planets move before the driver reads
// them, and the driver steps before the telemetry measures and the background spacecraft follow.
FlightSceneObjects AddFlightSceneObjects(engine::World& world, engine::GameObject& canvas);

// Flat ground (layer 12) around a point of a planet's surface (m from its centre): a wide box
// under the planet object whose top face is the ground there. It stands in for the terrain at a
// launch site.
engine::GameObject& AddLaunchPad(engine::World& world, engine::GameObject& planet, const engine::DoubleVector3& surfacePoint);

// When the focused spacecraft's nearest planet has no terrain to stand on, a flat pad under its
// lowest part (logged). Call once the focused spacecraft is built.
void PutPadUnderFocusedVehicleWithoutTerrain(engine::World& world);

// The lowest point of a vehicle's part colliders along `up` (a unit vector), in metres from its
// root: negative below it.
float LowestPoint(const engine::GameObject& root, const engine::DoubleVector3& up);

// Launches a design at a launch site of the game's catalogue as the focused spacecraft `id`:
// its design copy is written into the world's spacecraft folder, it is built standing upright
// with its lowest part on a launch pad, in state "Landed", and the flight controller's throttle
// is set from its record. Returns the spacecraft, or null (logged) when the site is unknown or
// the spacecraft cannot be built.
engine::GameObject* LaunchDesign(engine::World& world, const SavedRocket& design, const std::string& site, int32_t id);

}  // namespace orvanta
