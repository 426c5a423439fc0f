#pragma once
// The propellant-burning parts: rocket engines (liquid and solid), propeller engines, the tank
// display and the engine gimbal. Their values are catalogue data of the part templates; the fields
// marked "computed" are found when the flight starts.
//
// An engine is lit exactly while its part's currentState is 1: staging and taps move the state
// (Part::AdvanceState) and the engine lights or shuts down in its next frame update. A liquid
// engine that runs dry or is shut down puts its part back to state 0; a solid rocket, once lit,
// stays lit (at zero power when its propellant is gone).
//
// Rocket engines burn in the frame update (the draw from their fuel sources is per frame) and push
// in the physics step; propellers draw and push in the physics step. Nothing of a rocket engine
// burns or pushes under time warp; a lit propeller keeps drawing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace orvanta {

class Part;
class pipeManager;

class RocketEngine : public engine::Component {
public:
    bool SRB = false;                 // solid rocket: full power once lit, cannot be shut down
    std::string FuelType = "C";       // the propellant it burns
    bool NoCooling = false;           // heats its part while firing
    std::vector<engine::Ref<pipeManager>> FuelSources;  // computed: the nodes it draws from
    engine::Ref<engine::Renderer> Nozzle;
    engine::Ref<engine::Transform> nozzleTransform;     // computed
    engine::Ref<engine::Rigidbody> rocket;              // computed: the vehicle's body
    bool EngineOn = false;
    float Thrust = 0.0f;              // N per unit of power (full throttle is power 10)
    float NozzleArea = 1.0f;          // m^2
    engine::Ref<engine::GameObject> flame;
    engine::Ref<engine::Renderer> ExhaustRenderer;      // computed
    engine::Ref<engine::ParticleSystem> exhaust;
    engine::Ref<engine::ParticleSystem> smoke;
    bool changeExhaustLifeTime = true;
    engine::Vector3 GimbalReferenceDirection;           // computed
    engine::Ref<engine::AudioSource> sound;             // computed
    float Power = 0.0f;               // commanded power, 0 to 10 (1 for a solid rocket)
    float totalPower = 0.0f;          // delivered power, 0 to 10
    float flowRate = 0.0f;            // computed: kg/s drawn from all the sources in the last frame
    int32_t particleintensity = 1;
    float Efficiency = 250.0f;        // mass flow at power P: Thrust / (Efficiency * 10) * P kg/s
    engine::Ref<Part> partComponent;                    // computed
    float temperature = 0.0f;         // K
    float FireIntensity = 0.0f;       // the flame's strength, 0 (out) to 1 (full power)
    float distToCamera = 0.0f;        // m, from the camera (the sound's loudness)
    engine::Vector3 OriginalNozzleDirection{0.0f, 1.0f, 0.0f};  // thrust axis in the engine's frame
    float gimbalFactor = 9.0f;        // inverse steering strength; 0 disables gimballing
    int32_t engineSoundNumber = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // Lights: the power follows the vehicle's throttle (a solid rocket's is 1); the message.
    void StartEngine();
    // Puts a liquid engine out and its part back to state 0, with the message; a solid rocket
    // ignores it.
    void StopEngine();
    // The out-of-fuel message, then StopEngine.
    void RunOutOfFuel();
    // FuelSources: the nodes of the parts this one is attached to, within the vehicle.
    void FindFuelSources();
    // The nodes FindFuelSources picks (an empty entry for an attached part without a node).
    std::vector<engine::Ref<pipeManager>> AttachedFuelNodes() const;
    // The same, with the vehicle's part of an id found by partWithId (null: no such part).
    std::vector<engine::Ref<pipeManager>> AttachedFuelNodes(
        const std::function<engine::GameObject*(int32_t id)>& partWithId) const;
    // One frame of burning: the draw from every source and the power it delivers.
    void EngineFiring();
    // The flame, exhaust, smoke and sound at an intensity (hidden at 0).
    void SetFlameParticles(float Intensity);
    // Turns the nozzle and flame off the thrust axis to follow the player's steering.
    void GimbalEngine();
    // The mass flow, kg/s, the engine asks of each source at a power.
    float Demand(float power) const { return Thrust / (Efficiency * 10.0f) * power; }
    // The push of one physics step, N, along the nozzle's axis: totalPower x Thrust in vacuum.
    float ThrustForce() const;
};

class PropellerEngine : public engine::Component {
public:
    std::string FuelType = "C";
    bool NoCooling = false;
    std::vector<engine::Ref<pipeManager>> FuelSources;
    engine::Ref<engine::Transform> Propeller;  // the rotating blades
    float PropellerRotationSpeed = 10.0f;     // degrees per second of the blades, per unit of power
    engine::Ref<engine::Rigidbody> rocket;
    bool EngineOn = false;
    float Thrust = 0.0f;                       // N per unit of power
    engine::Ref<engine::ParticleSystem> smoke;
    engine::Ref<engine::AudioSource> sound;
    float currentPower = 0.0f;                 // commanded power, 0 to 10
    float totalPower = 0.0f;                   // delivered power, 0 to 10
    float Efficiency = 0.6f;                   // s, as RocketEngine::Efficiency (the catalogue sets it)
    engine::Ref<Part> vab;
    float temperature = 0.0f;                  // K
    float distToCamera = 0.0f;                 // m, from the camera (the sound's loudness)

    void Start() override;
    void Update() override;
    // While lit: the draw at the global throttle, the spool-up and the pull, Thrust x AT^2 at
    // full power (nothing above the air).
    void FixedUpdate() override;
    void StartEngine();
    // Unlit, blades still, the part back to state 0, the message.
    void StopEngine();
    void RunOutOfFuel();
    void FindFuelSources();
    void EngineFiring();
    void SetFlameParticles(float Intensity);
};

// The tank's display of its measures.
class FuelTank : public engine::Component {
public:
    engine::Ref<engine::GameObject> TankMeasures;
    bool FollowCam = false;
    bool BeenUsed = false;
    engine::Ref<engine::GameObject> PText;

    // Shows the tank's measures (bound to the tank's display control).
    void Activate();
};

class Gimbal : public engine::Component {
public:
    engine::Ref<engine::Transform> StaticParts;  // kept still while the part turns
    engine::Ref<Part> vab;
    bool opened = false;  // from the template; the gimbal does nothing while it is false

    void Start() override;
    // For the focused vehicle: the part tilts 13 degrees per unit of joystick deflection (pitch
    // about x, roll about z) while StaticParts stays still.
    void Update() override;
};

}  // namespace orvanta
