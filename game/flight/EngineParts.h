#pragma once
// The data of the propellant-burning parts: rocket engines (liquid and solid), propeller engines,
// the tank display and the engine gimbal. Their values are catalogue data of the part templates;
// the fields marked "computed" are found when the flight starts.
#include <cstdint>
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
class RocketController;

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
    int32_t particleintensity = 1;
    float Efficiency = 250.0f;        // mass flow at power P: Thrust / (Efficiency * 10) * P kg/s
    engine::Ref<Part> partComponent;                    // computed
    float temperature = 0.0f;         // K
    float FireIntensity = 0.0f;       // the flame's strength, 0 (out) to 1 (full power)
    float distToCamera = 0.0f;        // m, from the camera (the sound's loudness)
    engine::Ref<RocketController> hi;                   // computed
    engine::Vector3 OriginalNozzleDirection{0.0f, 1.0f, 0.0f};  // thrust axis in the engine's frame
    float gimbalFactor = 9.0f;        // inverse steering strength; 0 disables gimballing
    int32_t engineSoundNumber = 0;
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
};

// The tank's display of its measures.
class FuelTank : public engine::Component {
public:
    engine::Ref<engine::GameObject> TankMeasures;
    bool FollowCam = false;
    bool BeenUsed = false;
    engine::Ref<engine::GameObject> PText;
};

class Gimbal : public engine::Component {
public:
    engine::Ref<engine::Transform> StaticParts;  // kept still while the part turns
    engine::Ref<engine::GameObject> Handle;      // the steering joystick ("TorqueController")
    engine::Ref<Part> vab;
    bool opened = false;
};

}  // namespace orvanta
