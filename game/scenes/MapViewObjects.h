#pragma once
// The map view's objects in the flight scene: the orbit lines, markers, trajectories and the map
// camera under "MapPlanets" (layer kMapLayer, which only the map camera draws), and the map's
// interface under "Orvanta_OrbitalUIElements" on the canvas (planet labels, apsis markers,
// spacecraft buttons, the switches for the other spacecraft and for following the target, the
// manoeuvre node's marker, handles and panel). Both
// exist throughout the flight; the view mode only shows or hides them.
namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace orvanta {

class HiddenSpacecraftsManager;
class KeplerOrvantaRenderer;
class ManeuverMap;
class MapCamera;
class MapGenerator;

struct MapViewObjects {
    engine::GameObject* mapPlanets = nullptr;   // "MapPlanets"
    engine::GameObject* interface = nullptr;    // "Orvanta_OrbitalUIElements"
    engine::Camera* camera = nullptr;
    MapCamera* rig = nullptr;
    MapGenerator* generator = nullptr;
    KeplerOrvantaRenderer* renderer = nullptr;
    ManeuverMap* maneuver = nullptr;            // the manoeuvre node, its handles and panel
};

inline constexpr const char* kMapPlanetsName = "MapPlanets";
inline constexpr const char* kOrbitalUIName = "Orvanta_OrbitalUIElements";

// Adds the map to a flight scene built by AddFlightSceneObjects; the flight camera stops drawing
// the map's layer. Shown at once when the view mode is already the map.
MapViewObjects AddMapView(engine::World& world, engine::GameObject& canvas, engine::Camera* flightCamera,
                          HiddenSpacecraftsManager* hidden);

// Switches the view mode and shows or hides the map's objects by name.
void ShowMapView(engine::World& world, bool shown);

// The M key switches between the rocket and the map view.
void AddMapViewKey(engine::World& world);

}  // namespace orvanta
