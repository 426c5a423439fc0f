#pragma once
// The flight driver: the component on "Spacecrafts" that moves every live vehicle (each direct
// child of "Spacecrafts") through time, in one of two regimes:
//   - rigid, at the normal rate of time (factor exactly 1): the engine's rigid bodies integrate the
//     vehicles; the driver applies gravity itself (into fixVelocity, the velocity of the vehicle's
//     moving frame) and keeps the scene near the origin by moving the universe;
//   - internal, under time warp (any other factor, 0 included): every vehicle is kinematic and
//     follows its Kepler orbit, or simple gravity when slow or nearly parabolic.
// It also keeps the body whose sphere of influence the focused vehicle is in, re-basing every
// vehicle when it changes, removes empty vehicles and ends the flight on request.
//
// Its process-wide state lives in static fields that many parts of the game read.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/DoubleVector.h"
#include "game/flight/FlightHooks.h"
#include "game/orbits/OrbitalElements.h"

namespace engine {
class Transform;
}

namespace orvanta {

class CelestialBody;
class PartGravity;

class RocketManagement : public engine::Component {
public:
    enum class PhysicsRegimeTypes { Rigid = 0, Internal = 1 };

    // The time-warp selector: the level chosen (0 to 6) and whether it is offered to the player.
    struct TimeWarpSelector {
        int value = 0;
        bool shown = false;
    };

    // The factors of the seven time-warp levels.
    static constexpr float kWarpLevels[7] = {1.0f, 3.0f, 5.0f, 10.0f, 100.0f, 1000.0f, 10000.0f};
    static constexpr double kRebaseDistance = 7000.0;   // m: the universe is moved in whole steps of this
    static constexpr double kFrameVelocityStep = 200.0;  // m/s: fixVelocity's steps above the air
    static constexpr double kLandedNeighbourDistance = 100.0;  // m: farther landed vehicles are held
    // A vehicle touching the ground slower than this, and turning slower than this, is at rest
    // (RigidPhysicsHandler).
    static constexpr float kRestSpeed = 0.005f;  // m/s
    static constexpr float kRestTurn = 0.01f;   // rad/s

    // --- process-wide ------------------------------------------------------------------------
    // Simulated seconds per real second in force; 0 while the game is paused.
    static inline float SimulationTime = 0.0f;
    // The factor the player chose (1, 3, 5, 10, 100, 1000 or 10000).
    static inline float actualSimulationTime = 0.0f;
    // The root object of the vehicle under the player's control.
    static inline engine::Ref<engine::GameObject> RocketFocused;
    // True 2 seconds after the flight scene opens; until then nothing is simulated.
    static inline bool safeForPhysics = false;
    // Whether the sun is visible from the focused vehicle.
    static inline bool sunVisibility = true;
    static inline PhysicsRegimeTypes PhysicsRegime = PhysicsRegimeTypes::Internal;
    // The body whose sphere of influence the focused vehicle is in; vehicle positions are relative
    // to its centre.
    static inline engine::Ref<engine::GameObject> NearestPlanet;
    // When the focused vehicle disappears, go back to the planner (cleared when a report is due).
    static inline bool allowGoToRocketsPlanner = true;

    // The slots the layers above fill (WireGameLayers, game/scenes).
    static inline FlightWorldHooks worldHooks;
    static inline FlightSceneHooks sceneHooks;
    static inline FlightControlHooks controlHooks;

    // --- the one clock of the flight -----------------------------------------------------------
    // The flight driver alone decides how much simulated time passes; everything that moves with
    // it reads these, so planets, vehicles and background spacecraft always stand at one instant.
    //
    // The full span of one physics step: the fixed step times the factor in force.
    static float StepSeconds();
    // The span the latest physics step really advanced (0 when it did not run): the full span,
    // or under time warp the shorter step the internal regime took near the atmosphere, a child
    // body or the edge of the sphere of influence. The background spacecraft add it to their
    // records' timers (HiddenSpacecraftsManager, game/world).
    static float LastStepSeconds() { return lastStepSeconds_; }
    // The simulated seconds the physics steps of this frame advanced. The planets move their
    // orbits by it in their frame update (PlanetManager::flightState, wired in game/scenes).
    // Without a flight driver in the scene it is the factor times the frame's fixed steps.
    static float FrameSeconds();
    // --- scene data and state -------------------------------------------------------------------
    engine::Ref<engine::Transform> Universe;  // "Orvanta_Universe", found at creation
    TimeWarpSelector smD;
    engine::Ref<engine::GameObject> MissionSuccessfulButton;
    float NearestPlanetTimer = 0.0f;  // s since the nearest planet last changed
    std::vector<engine::Ref<engine::GameObject>> Planets;  // every object tagged "Planet"

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    // One physics step: the regime the factor asks for, its handler, then the planets' miniatures.
    void Physics();
    void TransitionToInternalPhysics();
    void TransitionToRigidPhysics();
    void RigidPhysicsHandler();
    void InternalPhysicsHandler();
    void CheckNearestPlanet();
    // A flight driver is in the scene and its flight has not started yet (the scene is opening).
    static bool FlightStarting() { return drivers_ > 0 && !safeForPhysics; }
    // False while the focused vehicle is landed and no ground collider lies under it yet.
    static bool GroundUnderFocusedReady();

    // Time warp is allowed beyond the atmosphere band, or when the focused vehicle is landed.
    bool AllowChangeInSimulationTime() const;
    bool AllowChangeInSimulationTimeHigher() const;
    void CheckSimulationTime();
    // Steps the selector up (wrapping after the last level) or down (stopping at level 0) when
    // time warp is allowed, and takes the factor from it.
    void ChangeSimulationTime(int add);
    // One level down without the permission test, in force at once.
    void DecreaseSimulationTime();
    // Ends the flight: report, world saved without the focused vehicle, which is destroyed.
    void EndMissionSuccessfully();
    // Gives the focus to a vehicle that can be controlled (one with a command part, else any).
    void TryTransferControl();

    // The step the internal regime takes for the focused vehicle's elements (full step h, shortened
    // near the atmosphere, near child bodies and at the edge of the sphere of influence).
    static float AdaptiveStep(const PartGravity& focused, const CelestialBody& body, float h);

    // The focused vehicle's body and the nearest planet's body, or null.
    static PartGravity* FocusedBody();
    static CelestialBody* NearestBody();
    // Elements around a body from a scene-frame state (y and z exchanged for the orbit maths).
    static OrbitalElements ElementsAround(const engine::DoubleVector3& position, const engine::DoubleVector3& velocity,
                                          const CelestialBody& body);
    // Whether the vehicle follows its orbit under warp: faster than 5 m/s and not nearly parabolic.
    static bool OnRails(const PartGravity& vehicle);
    // The nearest planet's scene position in double precision (the universe as the driver placed
    // it, or as its transform stands when something else moved it since).
    static engine::DoubleVector3 NearestPlanetScenePosition();

private:
    void RefreshPlanets();
    static void PlaceUniverse(const engine::DoubleVector3& position);
    // The universe root's scene position in double precision, as the driver moves it; the
    // transform holds it rounded, so rounding never builds up in the vehicles' positions.
    static inline engine::DoubleVector3 universePosition_;
    static inline float lastStepSeconds_ = 0.0f;
    static inline float frameSeconds_ = 0.0f;
    static inline int64_t frameOfSeconds_ = -1;  // the frame frameSeconds_ belongs to
    static inline int drivers_ = 0;              // flight drivers in the scene
    float waitedForGround_ = 0.0f;               // s waited for the ground after the first 2 s
    // Counts a physics step's span into the clock.
    static void Advance(float seconds);
    static void SyncUniverse();
    // Touching the ground, slow, hardly turning, and carrying no velocity of its own but the last
    // step's gravity.
    static bool AtRest(const PartGravity& vehicle);

    // The hooks are wired once at start (WireGameLayers) and stay; the state goes back to its
    // start-up values.
    static inline const bool processStateTracked_ = engine::ProcessState::Track(
        SimulationTime, actualSimulationTime, RocketFocused, safeForPhysics, sunVisibility, PhysicsRegime,
        NearestPlanet, allowGoToRocketsPlanner, universePosition_, lastStepSeconds_, frameSeconds_, frameOfSeconds_,
        drivers_);
};

}  // namespace orvanta
