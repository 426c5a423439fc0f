/*
 * Moves the camera by changing a few stored values that input sets and each frame applies. Scroll
 * and buttons set speeds that then die away, while a pinch writes distance and height directly
 * from where the fingers started. The pivot is kept on the vertical axis through the origin, so
 * only its height and angles vary. The camera's actual distance is worked out anew at each
 * placement, so an obstacle shortens it without changing the stored one.
 */
#include "game/assembly/BuildCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/control/FlightCamera.h"

namespace orvanta {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

// Euler angles can come back as 350 where -10 is meant; the pitch limit needs the signed form.
float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

}  // namespace

// Looks backwards from the pivot, ignoring the AvoidLayer layers. Scenery at 20 m gives 18, which
// leaves a margin in front of it.
float BuildCamera::CameraMaxDistance() const {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform().position(), -transform().forward(), hit, zoomOutMax, ~AvoidLayer))
        return hit.distance * 0.9f;
    return zoomOutMax;
}

void BuildCamera::PlaceCamera() {
    if (!Camera) return;
    // The minimum is applied last and so wins even when scenery is closer.
    const float d = std::max(std::min(cameraDistance, CameraMaxDistance()), zoomOutMin);
    Camera->transform().setLocalPosition({0.0f, 0.0f, -d});
}

void BuildCamera::Update() {
    const float dt = engine::Time::deltaTime();
    // While a part is held, the target angles copy the pivot's current ones, so no leftover turn
    // plays out.
    if (ConstructionHandler::SelectedObject) {
        const Vector3 e = transform().localEulerAngles();
        rotInput = {Signed(e.x), Signed(e.y)};
    }
    OrbitTurn(rotInput, rotSpeed, !ConstructionHandler::SelectedObject, [this] { Pinch(); });
    if (MaxElevate != 0.0f || MinElevate != 0.0f) {
        const float y = std::clamp(transform().localPosition().y + ElevateNow * dt, MinElevate, MaxElevate);
        transform().setLocalPosition({0.0f, y, 0.0f});
        cameraDistance = std::clamp(cameraDistance - ZoomNow * dt, zoomOutMin, zoomOutMax);
        PlaceCamera();
        // Depends on time and not on frame count: at the default of 4 the speeds halve every
        // quarter second.
        const float decay = std::pow(2.0f, -ElevateDecreaseValue * dt);
        ElevateNow *= decay;
        ZoomNow *= decay;
    }
    if (!CameraInputBlocked()) {
        const float wheel = Input::mouseScrollDelta().y;
        if (wheel != 0.0f) {
            if (Input::GetKey(engine::KeyCode::LeftShift)) ElevateNow = wheel * cameraDistance * 2.0f;
            else ZoomNow = wheel * 25.0f;
        }
    }
    ApplyOrbitAngles(transform(), rotInput, viewRange, rotSmoothing, dt);
}

void BuildCamera::LateUpdate() {
    if (!CameraInputBlocked() && Input::touchCount() == 2) Pinch();
}

void BuildCamera::Pinch() {
    if (!Camera || Input::touchCount() < 2) return;
    const engine::Camera* camera = Camera->GetComponent<engine::Camera>();
    if (!camera) return;
    const engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    const Vector2 m = (t0.position + t1.position) * 0.5f;
    const Vector3 c = Camera->transform().position();
    // The plane is vertical, passes through the origin and faces the camera. h is the height at
    // which the ray between the fingers meets it, or 0 if it does not.
    const Vector3 normal = Vector3(c.x, 0.0f, c.z).normalized();
    float h = 0.0f;
    const engine::Ray ray = camera->ScreenPointToRay(m);
    const float along = Vector3::Dot(normal, ray.direction);
    if (normal != Vector3::zero() && std::fabs(along) > 1e-6f) {
        const float t = -Vector3::Dot(normal, ray.origin) / along;
        if (t > 0.0f) h = ray.GetPoint(t).y;
    }
    const float s = (t0.position - t1.position).magnitude();
    // A new touch records the starting values that later movement is measured against.
    if (t0.phase == engine::TouchPhase::Began || t1.phase == engine::TouchPhase::Began) {
        initialFingerPointHeight = h;
        initialTouchMidPos = m;
        initialCameraLocalY = c.y - transform().position().y;
        initialFingerMagnitude = s;
        initialCameraDist = -Camera->transform().localPosition().z;
    } else if (t0.phase == engine::TouchPhase::Moved || t1.phase == engine::TouchPhase::Moved) {
        const float screenHeight = engine::ui::Canvas::screenSize().y;
        // Distance changes by ratio: at a PinchValue of 1, spreading the fingers by a full screen
        // height takes 20 m to about 7.4.
        cameraDistance = std::pow(2.718f, std::log(initialCameraDist) - (s - initialFingerMagnitude) / screenHeight * PinchValue);
        transform().setPosition({0.0f, initialFingerPointHeight - (h - c.y) - initialCameraLocalY, 0.0f});
        PlaceCamera();
    }
}

void VABCameraFunctions::Update() {
    const float dt = engine::Time::deltaTime();
    if (Input::GetKey(engine::KeyCode::E)) Velocity = Speed;
    if (Input::GetKey(engine::KeyCode::Q)) Velocity = -Speed;
    const engine::Camera* main = engine::Camera::main();
    // The camera's z is negative, so a positive Velocity raises the pivot, and faster from farther
    // away.
    const float z = main ? main->transform().localPosition().z : -10.0f;
    const float y = std::clamp(transform().localPosition().y - Velocity * dt * z, LimitHeightMin, LimitHeightMax);
    transform().setLocalPosition({0.0f, y, 0.0f});
    // Skipped when no time has passed, since the smoothing divides by dt.
    if (dt > 0.0f) Velocity = engine::Mathf::SmoothDamp(Velocity, 0.0f, smoothing_, dt * DecreaseValue, dt);
}

void Zoom::Update() {
    if (ispressed && vab) vab->Change(direction);
}

void MoveYButtonHandler::Update() {
    if (!pressed) return;
    const engine::Camera* main = engine::Camera::main();
    engine::Transform* pivot = main ? main->transform().parent() : nullptr;
    // The rig is looked for on the main camera's parent; if any link is absent the button does
    // nothing.
    if (BuildCamera* rig = pivot ? pivot->gameObject().GetComponent<BuildCamera>() : nullptr) rig->ElevateButton(moveY);
}

}  // namespace orvanta
