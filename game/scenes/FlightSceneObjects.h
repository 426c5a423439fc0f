#pragma once
// The objects of flight, added to a scene: the solar system ("Orvanta_Universe", its far scenery
// and map markers), the camera focus "Target" that follows the focused vehicle with the flight
// camera three levels below it, the spacecraft container "Spacecrafts" with the flight driver,
// the telemetry and the background spacecraft, and the telemetry read-outs under the canvas "UI".
// The spacecraft themselves are built afterwards, from the world's records or a design.
namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace orvanta {

class HiddenSpacecraftsManager;
class RocketManagement;
class Telemetry;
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
};

// Adds the objects, in the order the frame wants them: the planets move before the driver reads
// them, and the driver steps before the telemetry measures and the background spacecraft follow.
FlightSceneObjects AddFlightSceneObjects(engine::World& world, engine::GameObject& canvas);

}  // namespace orvanta
