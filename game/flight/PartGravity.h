#pragma once
// The vehicle body: the component on the root of every flown vehicle (a direct child of
// "Spacecrafts", tagged "SpaceCraft", whose direct children are its parts). It gathers the mass
// properties of the parts for the root's rigid body, knows the main (command) part and the docking
// port, and holds the kinematic state the flight driver maintains, relative to the nearest body.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/orbits/OrbitalElements.h"

namespace engine {
struct Collision;
class GameObject;
class Material;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace orvanta {

class CelestialBody;
class Part;

class PartGravity : public engine::Component {
public:
    int32_t id = 0;                 // the spacecraft id of the world record
    int32_t launch_id = 0;          // the launch this vehicle comes from
    std::string state = "Landed";   // "Landed", "Suborbit", "Orbit" or "Escape"
    OrbitalElements OE;             // the orbit around the nearest body
    engine::Ref<engine::GameObject> Universe;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> mainPart;         // the command part it is controlled from
    engine::Ref<engine::Transform> mainDockingPort;
    engine::Ref<engine::Transform> mainDrivingPart;
    float totalMass = 0.0f;         // kg
    float totalVolume = 0.0f;       // m^3
    float spacecraftHeight = 0.0f;  // m
    // Relative to the nearest body, metres and metres per second.
    engine::DoubleVector3 totalVelocity, physicsVelocity, fixVelocity, lastVelocity, position;
    float Distance = 0.0f;          // m, from the nearest body's centre
    float Altitude = 100000.0f;     // m, above the nearest body's ocean
    bool hasLanded = false;
    float hasNotLandedTimer = 0.0f;  // frames above 2 m/s since the vehicle last touched the ground
    bool inAtmosphereLastFrame = false;
    bool inStableOrbitLastFrame = false;
    float externalPressure = 0.0f;  // the air's pressure outside, in sea-level atmospheres (0 in vacuum)
    engine::Vector3 Drag;           // N, the air's force on the vehicle, in the scene's frame
    std::shared_ptr<engine::Material> ReentryMaterial;  // this vehicle's own heating material
    float ThrottlePower = 0.0f;     // 0 to 10 for the engines
    float AT = 0.0f;                // depth in the atmosphere, 0 at the top, 1 at sea level
    float maxTemperature = 0.0f;    // K, of the hottest part
    int32_t maxTemperaturePartType = 0;
    engine::Ref<engine::Renderer> SonicBoom;
    std::vector<engine::Ref<Part>> parts;  // the part cache, in child order
    engine::Ref<CelestialBody> celestialBody;
    engine::Ref<engine::Transform> sunTransform;
    // Shared with the stages split off this vehicle: one list for all of them.
    std::shared_ptr<std::vector<std::string>> accomplishments = std::make_shared<std::vector<std::string>>();
    float parachuteEffect = 0.0f;   // no unit: the drag coefficient the open parachutes add
    bool requestedDestroy = false;
    float Height = 0.0f;            // m above the terrain below; +infinity when none was found

    // The flight driver held this vehicle at rest on the ground in the last physics step.
    bool restingLastStep = false;

    static constexpr int kGroundLayer = 10;        // flat ground
    static constexpr int kTerrainLayer = 12;       // the planets' terrain; what the probes look for
    static constexpr uint32_t kTerrainMask = 1u << kTerrainLayer;
    static constexpr float kProbeBand = 3000.0f;   // m of altitude below which the probes look
    static constexpr float kVoidAltitude = -300.0f;  // m: a vehicle this far below sea level is lost

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // The heating of the parts, after every frame.
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Rebuilds `parts` from the direct children (children without a part are skipped).
    void CacheParts();
    // totalMass, totalVolume and the rigid body's mass and centre of mass from the cached parts.
    void CenterOfMass();
    // The rigid body's inertia: each part a solid sphere of radius (W + H + D) / 6 at its place.
    void CalculateMomentOfInertia();
    // mainPart = the highest direct child carrying a command part (the first of equals), or none.
    void FindMainPart();
    // mainDockingPort = the last direct child carrying a docking port, or none.
    void FindMainDockingPort();
    // Turns the root to the main part's rotation; the parts keep their poses in the scene.
    void AdjustRotationToMainPart();
    // Moves and turns the root onto a direct child (the parts keep their poses) and stops the
    // rigid body, keeping the whole velocity in fixVelocity.
    void CenterObject(engine::Transform& child);
    // Re-centres the root on its parts without moving them, and measures spacecraftHeight.
    void AdjustPosition();
    void SetSpacecraftHeight();
    // Loss of one part in a collision: it goes, the vehicle keeps flying, splits where the part
    // joined two halves, or is destroyed with `cause` when no command part or no part is left.
    void TinyCollision(Part& PartThatCollided, const std::string& cause, const engine::Vector3& pos);
    // Destruction of the whole vehicle; when it is the focused one, the loss report with `cause`,
    // the world saved without it, and every vehicle of the scene goes.
    void DestroyThis(const std::string& cause);
    // Distance and Altitude from the rigid body's centre of mass and the nearest body.
    void MeasureAltitude();
    bool IsFocused() const;

private:
    // The ground probes and the void below: run every frame while physics is on.
    void CollisionCheck();
    // Touching the ground at the normal rate of time: the landing message, once per flight above it.
    void GroundContact(float touchdownSpeed);  // the speed against the ground, for the landing log
    bool Landed() const;
    // The crash effect of the flight controller at a scene position.
    void Explode(const engine::Vector3& at) const;
    // The focused vehicle is lost: the loss report, the world saved without it.
    void CallLossReport(const std::string& cause) const;

    struct Extent {
        float top, bottom;  // m along the root's up axis
    };
    Extent VerticalExtent() const;
    // Puts the root at a new pose while every direct child keeps its pose in the scene.
    void MoveRootKeepingChildren(const engine::Vector3& position, const engine::Quaternion& rotation);
};

}  // namespace orvanta
