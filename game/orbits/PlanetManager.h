#pragma once
// The solar system's driver, on the universe object "Orvanta_Universe" whose direct children are
// the bodies (the first is the root). Every frame it advances the orbits by simulated time, lays
// the bodies out around the nearest body (which then sits at the universe's origin), and swaps
// bodies far from the scene origin for miniatures under "Orvanta_ReallyFar", so that full-size
// models stay within single-precision reach.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace orvanta {

class CelestialBody;
struct OrvantaPlanets;

class PlanetManager : public engine::Component {
public:
    static constexpr const char* kUniverseName = "Orvanta_Universe";
    static constexpr const char* kReallyFarName = "Orvanta_ReallyFar";
    static constexpr const char* kCameraFocusName = "Target";
    // Beyond this distance from the scene origin a body shows its miniature (m).
    static constexpr double kMiniatureDistance = 1e7;

    // What the planets read from the flight driver, which sits above them (RocketManagement,
    // game/flight); the game fills the slot at start (WireGameLayers, game/scenes). Empty: no
    // vehicle in flight and simulated time standing still.
    struct FlightState {
        float simulationTime = 0.0f;                  // simulated seconds per real second
        float frameSeconds = 0.0f;                    // simulated seconds the flight advanced this frame
        bool vehicleFocused = false;                  // a vehicle is under the player's control
        engine::GameObject* nearestPlanet = nullptr;  // the body whose sphere of influence it is in
    };
    static inline std::function<FlightState()> flightState;
    static FlightState Flight() { return flightState ? flightState() : FlightState{}; }

    const OrvantaPlanets* ep = nullptr;  // the planet catalogue, for the game's other readers
    // Map metres per metre: the map markers ("<body>_Map") stand at the bodies' positions relative
    // to the root times this factor; the same value as the map view's scale.
    float mapScaleFactor = 1e-6f;

    // Links every body to its parent's childBodies (before any body starts).
    void Awake() override;
    // With a focused vehicle and a nearest body: UpdateAllPositions. Then PlanetAntiKraken.
    void Update() override;
    // PlanetAntiKraken again, after every other frame update.
    void LateUpdate() override;

    // Advances one body along its orbit by the simulated seconds of this frame, as the flight
    // driver counts them (the same span its physics steps moved the vehicles by).
    void PlanetOrbit(CelestialBody& body);
    // PlanetOrbit for every body in child order, then RefreshAllPositions.
    void UpdateAllPositions();
    // Lays the bodies out around the nearest body (around the root when there is none) and places
    // the map markers that are shown.
    void RefreshAllPositions();
    // Moves the far scenery to the camera focus and, with a focused vehicle and a nearest body,
    // shows each body's miniature when it is more than kMiniatureDistance from the scene origin.
    void PlanetAntiKraken();

    // The root body (the first child), or null.
    CelestialBody* root() const;

private:
    engine::GameObject* Lookup(engine::Ref<engine::GameObject>& cache, const char* name);

    engine::Ref<engine::GameObject> reallyFar_;
    engine::Ref<engine::GameObject> cameraFocus_;
};

}  // namespace orvanta
