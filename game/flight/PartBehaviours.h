#pragma once
// The data of the other part behaviours: parachutes, docking ports, reaction-control thrusters,
// retractable mechanisms (legs, panels), driven and free-rolling wheels, and lamps. Each reacts to
// its part's activation state; their values are catalogue data of the part templates.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class GameObject;
class Light;
class Transform;
class WheelCollider;
}  // namespace engine

namespace orvanta {

class Part;
class PartGravity;
class pipeManager;
class RocketController;

// Part states: 0 packed, 1 deployed, 2 cut away.
class Parachute : public engine::Component {
public:
    int32_t ParachuteState = 0;  // the last state acted upon
    engine::Ref<engine::GameObject> phatch;            // the packed-canopy cover
    engine::Ref<engine::GameObject> ParachuteCloth;    // the canopy
    engine::Ref<engine::GameObject> DestroyParticles;  // the cut-away effect
    engine::Ref<Part> vab;
    float DragCoefficient = 40.0f;   // no unit: the open canopy's drag coefficient
    float opened_percentage = 0.0f;  // 0 to 1
    engine::Ref<PartGravity> pg;

    static constexpr float kLowOpening = 300.0f;  // m: below this the canopy opens fully

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // Opens the canopy, or refuses in vacuum or too high up (the part goes back to the stage list).
    void DeployParachute();
    // Turns the canopy against the flight; too slow or too fast, it is cut away.
    void ParachuteDirection();
    // The canopy's braking force on the vehicle, at the parachute.
    void ParachutePhysics();
    // Cuts the canopy away for good.
    void DestroyParachute();

private:
    bool Deployed() const;
};

// Part states: 0 free, 1 docked, 2 undock requested. Ports on other vehicles are recognised by
// the part name "Docking Port".
class DockingPort : public engine::Component {
public:
    float DisconnectForce = 10000.0f;  // N, not applied
    engine::Ref<engine::AudioSource> audio;
    engine::Vector3 disconnectDirection{0.0f, 1.0f, 0.0f};  // the way the port faces, own frame
    engine::Ref<Part> vab;
    float dockTimeCounter = 0.0f;  // s since start or the last undocking

    static constexpr float kDockingDistance = 0.5f;   // m between the two ports
    static constexpr float kFacingDot = -0.99f;       // the ports' directions, nearly opposite
    static constexpr float kSearchDelay = 5.0f;       // s before a port looks for partners
    static constexpr float kDockedGap = 0.35f;        // m between docked ports

    void Start() override;
    void Update() override;
    // The scene direction the port faces.
    engine::Vector3 Facing() const;
    // Joins the other vehicle to this one at the two ports: its parts move over with new ids.
    void Dock(engine::GameObject& otherSpacecraft, DockingPort& otherDockingPort);
    // Frees this port and the ports docked to it; the vehicle splits in two.
    void Undock();
    // Docks with the first port of another vehicle that is close and faces this one.
    void CheckOtherSpacecrafts();
};

class RCS : public engine::Component {
public:
    float Thrust = 0.0f;  // N
    engine::Ref<engine::Transform> Gas1, Gas2, Gas3, Gas4;  // the four plumes
    float flowRate = 1.0f;  // kg/s of propellant at full thrust
    engine::Ref<engine::AudioSource> audio;
    std::vector<engine::Ref<pipeManager>> FuelSources;

    // The plumes follow the translation command every frame.
    void Update() override;
    // The thrust and the propellant it burns, once per physics step, so a second of thrusting
    // pushes the same whatever the frame rate.
    void FixedUpdate() override;
    // FuelSources = the nodes of every part of the vehicle holding "N2H4".
    void FindFuelSources();
};

// Moves, turns or scales its objects between a normal and an extended pose with the part state.
class Retract : public engine::Component {
public:
    engine::Ref<Part> vab;
    bool opened = false;
    std::vector<engine::Ref<engine::Transform>> retractObjects;
    // One value per object, for the extended and the normal pose.
    std::vector<float> extendAngles, normalAngles;  // degrees
    std::vector<float> extendPos, normalPos;        // m, in the parent's frame
    std::vector<float> extendScales, normalScales;  // factors on the object's size
    bool changeScale = true, changeRotation = true, changePosition = true;
    // The axis (0 x, 1 y, 2 z) each kind of change acts on.
    int32_t localEulerAnglesAxis = 0, positionAxis = 0, scaleAxis = 0;
    std::vector<float> targetAngles, targetPos, targetScales;  // the lists aimed at (degrees, m, factors)
    std::vector<float> refAngles, refPos, refScales;           // work arrays (degrees, m, factors)
    float transitionTime = 0.5f;  // s (0.25 in the assembly building)
    std::vector<float> elapsedTimes;  // s into each object's transition

    void Awake() override;
    void Start() override;
    void Update() override;
    void OpenPart();
    void RetractPart();
    // Every object straight to its target pose.
    void ApplyInitialTransforms();
    static float GetAxisValue(const engine::Vector3& vector, int32_t axis);

private:
    void Aim(bool extended);
};

// A driven wheel; its physics is a wheel collider on the part's first child.
class Wheel : public engine::Component {
public:
    engine::Ref<engine::Transform> visualWheel;
    float Torque = 5.0f;                  // N*m, the motor's
    float maxSteerAngle = 5.0f;           // degrees
    float rotationVelocity = 0.0f;        // degrees per second of the visible wheel
    float sideWaysWheelFriction = 1.0f;   // no unit: the wheel collider's sideways grip factor
    float rotationSpeed = 5.0f;           // degrees of the visible wheel per metre rolled
    engine::Ref<engine::Transform> wheelMesh;
    engine::Ref<RocketController> hi;  // unused: the controller's commands are read from its state

    void Start() override;
    void Update() override;
    // The drawn wheel takes the collider's pose.
    void ApplyLocalPositionToVisuals(const engine::WheelCollider& collider);
};

class StaticWheel : public engine::Component {
public:
    float rotationVelocity = 0.0f;  // degrees per second of the visible wheel
    float rotationSpeed = 5.0f;     // degrees of the visible wheel per metre rolled
    engine::Ref<engine::Transform> wheelMesh;

    void Update() override;
};

class Lamp : public engine::Component {
public:
    engine::Ref<Part> part;
    engine::Ref<engine::Light> lampLight;
    bool isOn = false;
    float transitionTime = 0.5f;  // s
    float targetIntensity = 0.0f;    // the light's intensity (engine::Light, no unit) aimed at
    float currentIntensity = 0.0f;   // the light's intensity now
    float intensityVelocity = 0.0f;  // intensity per second, the smoothing's rate of change

    void Awake() override;
    void Start() override;
    void Update() override;
    void TurnOnLamp();
    void TurnOffLamp();

private:
    void FollowState();
};

}  // namespace orvanta
