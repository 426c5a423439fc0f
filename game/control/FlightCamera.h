#pragma once
// The flight camera rig. "Target" (CameraTarget) sits on what the camera looks at: the focused
// vehicle, or a part the flight controller points it at, upright over the planet below. Its first
// child, the pivot, carries TouchCamera (the orbit camera turned by drags, zoomed by the wheel and
// two fingers, raised by Shift + wheel) and RotateCamera (docking control: the camera stands at
// the pivot and turns in place). The camera is the pivot's child on its backward axis.
//
// For the flight controller: CameraTarget::FollowedPart puts the focus on a part (a cockpit or a
// camera part) instead of the vehicle, and FlightCameraRig::FollowControlMode switches the
// controls on the pivot for a control mode: the orbit camera in normal flight only, the docking
// camera in docking control only, neither while driving (the driving part turns the pivot).
//
// CameraCtrl is a mouse-only orbit camera round the scene origin (the planet views), with its
// light turned by the right button.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace orvanta {

// Whether the pointer test or the pause keeps the player's gestures from the cameras.
bool CameraInputBlocked();
// The orbit cameras' turning, one frame (unless the input is blocked or the primary button was
// released this frame): one touch or the stick turns by drag when `dragAllowed`; else two touches
// call `pinch`; else the secondary mouse button turns by mouse, the cursor hidden and locked.
// The cursor comes back when the secondary button is let go.
void OrbitTurn(engine::Vector2& rotInput, float rotSpeed, bool dragAllowed, const std::function<void()>& pinch);
// The pivot eases towards the wanted angles (pitch clamped to the view range) and never rolls.
void ApplyOrbitAngles(engine::Transform& pivot, engine::Vector2& rotInput, float viewRange, float rotSmoothing, float dt);

class CameraTarget : public engine::Component {
public:
    // The part the camera looks at instead of the focused vehicle's root; none: the vehicle.
    static inline engine::Ref<engine::GameObject> FollowedPart;

    // After the frame's updates moved the vehicle: Target on the followed object, upright over the
    // planet below it.
    void LateUpdate() override;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(FollowedPart);
};

class TouchCamera : public engine::Component {
public:
    float rotSmoothing = 10.0f;  // per second
    float rotSpeed = 200.0f;     // degrees per unit of drag
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> ReallyFarCamera;  // the far scenery's camera, optional
    float zoomOutMin = 2.0f, zoomOutMax = 2000.0f;   // m
    float PinchValue = 1.0f;
    float ElevateDecreaseValue = 20.0f;
    float MaxElevate = 30.0f, MinElevate = -30.0f;  // m; both 0 switch the height off
    uint32_t AvoidLayer = (1u << 13) | (1u << 18) | (1u << 2);  // the vehicle's own parts
    float ElevateSpeed = 1.0f;
    float cameraDistance = -20.0f;  // m, the camera's wanted local z (negative)
    float ElevateNow = 0.0f;
    engine::Vector2 rotInput{15.0f, 0.0f};  // x pitch, y yaw (degrees)
    float viewRange = 85.0f;                 // degrees
    engine::Vector2 initialPointerPos;

    void Elevate(float e) { ElevateNow = ElevateSpeed * e; }
    // Moves the camera by the fraction `increment` of its distance (positive: nearer).
    void Zoom(float increment);
    // The farthest the camera may stand behind the pivot before scenery.
    float CameraMaxDistance() const;

    void Update() override;

private:
    void Pinch();
    float elevateVelocity_ = 0.0f;
};

class RotateCamera : public engine::Component {
public:
    float rotationSpeed = 0.2f;
    float rotationAroundCenterSpeed = 100.0f;  // degrees per second
    engine::Vector2 touchStart, touchEnd;
    bool isRotatingAroundCenter = false;
    float rotationDirection = 1.0f;  // -1 or +1
    bool isDesktop = true;

    void StartRotatingClockwise() { isRotatingAroundCenter = true, rotationDirection = -1.0f; }
    void StartRotatingCounterClockwise() { isRotatingAroundCenter = true, rotationDirection = 1.0f; }
    void StopRotating() { isRotatingAroundCenter = false; }

    void Start() override;
    void Update() override;
};

// On the pivot: switches its orbit and docking cameras for a control mode.
class FlightCameraRig : public engine::Component {
public:
    // 0 normal flight, 1 docking, 2 driving (RocketControllerState::ControlModes).
    void FollowControlMode(int controlMode);
};

class CameraCtrl : public engine::Component {
public:
    float dist = 400.0f;  // m from the origin
    float MIN_DIST = 200.0f, MAX_DIST = 5000.0f;
    engine::Ref<engine::GameObject> light;
    engine::Quaternion cameraRotation;
    engine::Vector2 targetOffCenter, offCenter;

    void Start() override;
    void Update() override;
};

}  // namespace orvanta
