#pragma once
// The assembly building's camera rig: a pivot turned by the player's drags (BuildCamera on it),
// with the camera as its child on the pivot's backward axis at a distance that scroll and pinch
// change, and the pivot raised and lowered by Shift + scroll, the height buttons (Zoom,
// MoveYButtonHandler) and the keys E and Q (VABCameraFunctions).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventData.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class BuildCamera : public engine::Component {
public:
    float rotSmoothing = 10.0f;      // per second
    float rotSpeed = 200.0f;         // degrees per unit of drag
    engine::Ref<engine::GameObject> Camera;
    float zoomOutMin = 1.0f, zoomOutMax = 1000.0f;  // m
    float PinchValue = 1.0f;
    float ElevateDecreaseValue = 4.0f;  // per second
    float MaxElevate = 60.0f, MinElevate = 0.5f;  // m; both 0 switch height and zoom smoothing off
    uint32_t AvoidLayer = (1u << 13) | (1u << 2) | (1u << 5);
    float cameraDistance = 20.0f;  // m
    float ElevateNow = 0.0f, ZoomNow = 0.0f;
    engine::Vector2 rotInput{15.0f, 0.0f};  // x pitch, y yaw (degrees)
    float viewRange = 85.0f;                 // degrees
    engine::Vector2 initialTouchMidPos;
    float initialFingerPointHeight = 0.0f, initialCameraLocalY = 0.0f, initialFingerMagnitude = 0.0f,
          initialCameraDist = 0.0f;

    void Elevate(float e) { ElevateNow = e; }
    void ElevateButton(float e) { ElevateNow = cameraDistance * e; }
    void Zoom(float e) { ZoomNow = e; }
    // The farthest the camera may stand behind the pivot before scenery.
    float CameraMaxDistance() const;

    void Update() override;
    void LateUpdate() override;

private:
    void Pinch();
    void PlaceCamera();
};

class VABCameraFunctions : public engine::Component {
public:
    float LimitHeightMax = 60.0f, LimitHeightMin = 0.5f;  // m
    float Speed = 1.0f;
    float DecreaseValue = 1.5f;
    float Velocity = 0.0f;

    void Change(float direction) { Velocity = Speed * direction; }
    void Update() override;

private:
    float smoothing_ = 0.0f;  // the rate of change of Velocity, carried between frames
};

// A hold button: while it is held, the camera height changes one way.
class Zoom : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    engine::Ref<VABCameraFunctions> vab;
    float direction = 1.0f;
    bool ispressed = false;

    void OnPointerDown(const engine::ui::PointerEventData&) override { ispressed = true; }
    void OnPointerUp(const engine::ui::PointerEventData&) override { ispressed = false; }
    void Update() override;
};

class MoveYButtonHandler : public engine::Component,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler {
public:
    float moveY = 1.0f;
    bool pressed = false;

    void OnPointerDown(const engine::ui::PointerEventData&) override { pressed = true; }
    void OnPointerUp(const engine::ui::PointerEventData&) override { pressed = false; }
    void Update() override;
};

}  // namespace orvanta
