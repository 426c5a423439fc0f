#pragma once
// The map's camera rig, handled like the assembly building's: a pivot (MapCamera on it) turned by
// a one-finger drag, the right mouse button or the arrow keys, with the camera as its child on the
// pivot's backward axis at a distance that the wheel, a pinch or the keys E and Q change; a
// two-finger drag, the middle mouse button, Shift with the right button or W A S D move the pivot
// off the point it follows (Home or F brings it back). Distances are in map metres and change by
// factors, since the map spans a low orbit and the whole solar system.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class MapCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> Camera;
    float rotSmoothing = 10.0f;     // per second
    float rotSpeed = 200.0f;        // degrees per screen of drag
    float zoomOutMin = 0.5f, zoomOutMax = 2e6f;  // map metres
    float cameraDistance = 30.0f;   // map metres, the distance wanted
    float zoomSmoothing = 12.0f;    // per second
    float wheelFactor = 1.25f;      // distance factor per wheel step
    float keyZoomRate = 2.0f;       // distance factor per second with E or Q held
    float keyTurnRate = 90.0f;      // degrees per second with an arrow key held
    float PinchValue = 1.0f;
    engine::Vector2 rotInput{35.0f, 0.0f};  // x pitch, y yaw (degrees)
    float viewRange = 89.0f;                // degrees
    engine::Vector3 panOffset;              // map metres from the followed point
    // Something on the map has the pointer (a manoeuvre node's handle or marker being dragged):
    // the camera takes no pointer input (no turn, pan, pinch or wheel) until it lets go.
    bool held = false;

    // The point the pivot follows (the vehicle, its target); set every frame by the map.
    void Follow(const engine::Vector3& point) { followed_ = point; }
    // The camera's distance now (map metres).
    float Distance() const;
    // Puts the camera at this distance at once (map metres), within the limits.
    void JumpTo(float distance);
    // Turns the camera at once to look along this direction (map frame), keeping its pitch.
    void Face(const engine::Vector3& direction);

    void Update() override;
    void LateUpdate() override;

private:
    bool InputBlocked() const;
    void Pan(const engine::Vector2& screenDelta);
    void Place();

    engine::Vector3 followed_;
    float pinchStartSpread_ = 0.0f, pinchStartDistance_ = 0.0f;
    engine::Vector2 pinchStartMid_;
};

}  // namespace orvanta
