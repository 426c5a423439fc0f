/*
 * Places the flight cameras from the player's gestures and the vehicle's position. OrbitTurn adds
 * drags to the pitch and yaw in rotInput, and ApplyOrbitAngles eases the pivot towards them;
 * TouchCamera::Update runs its height and zoom steps between the two. CameraTarget moves the focus
 * afterwards, in LateUpdate. FlightCameraRig enables at most one of the pivot's two controls and
 * hands the pivot's present angles to the orbit camera when it returns. CameraCtrl shares none of
 * this state and builds its pose round the scene origin.
 */
#include "game/control/FlightCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/control/CameraFocus.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"

namespace orvanta {
namespace {

using engine::Input;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

}  // namespace

bool CameraInputBlocked() { return UITouched::UIT || UITouched::LastUIT || UITouched::UITD || CallScene::GamePaused; }

void OrbitTurn(Vector2& rotInput, float rotSpeed, bool dragAllowed, const std::function<void()>& pinch) {
    if (!CameraInputBlocked() && !Input::GetMouseButtonUp(0)) {
        const float sx = Input::GetAxis("JoystickSHX"), sy = Input::GetAxis("JoystickSHY");
        if ((Input::touchCount() == 1 || sx != 0.0f || sy != 0.0f) && dragAllowed) {
            Vector2 drag{sx, sy};
            if (Input::touchCount() == 1) {
                const Vector2 screen = engine::ui::Canvas::screenSize();
                // The drag is a fraction of the screen, so a swipe turns equally far at each
                // resolution: half the width at a rotSpeed of 200 adds 100 degrees of yaw.
                drag = {Input::GetTouch(0).deltaPosition.x / screen.x, Input::GetTouch(0).deltaPosition.y / screen.y};
            }
            rotInput.x -= drag.y * rotSpeed;
            rotInput.y += drag.x * rotSpeed;
        } else if (Input::touchCount() == 2) {
            // With dragAllowed set, a deflected stick takes the branch above, so two fingers pinch
            // only while it is at rest.
            pinch();
        } else if (Input::GetMouseButton(1)) {
            Input::setCursorVisible(false);
            Input::setCursorLockState(engine::CursorLockMode::Locked);
            rotInput.x -= Input::GetAxisRaw("Mouse Y") * rotSpeed / 100.0f;
            rotInput.y += Input::GetAxisRaw("Mouse X") * rotSpeed / 100.0f;
        }
    }
    // Stands outside the blocked check, so the cursor is given back even when a pause or the
    // interface blocks input while the button is held.
    if (!Input::GetMouseButton(1) && Input::cursorLockState() == engine::CursorLockMode::Locked) {
        Input::setCursorVisible(true);
        Input::setCursorLockState(engine::CursorLockMode::None);
    }
}

void ApplyOrbitAngles(engine::Transform& pivot, Vector2& rotInput, float viewRange, float rotSmoothing, float dt) {
    // The clamped pitch is written back to the caller, so dragging beyond the limit stores no
    // excess and dragging back takes effect at once.
    rotInput.x = std::clamp(rotInput.x, -viewRange, viewRange);
    const Quaternion wanted = Quaternion::Euler(rotInput.x, rotInput.y, 0.0f);
    // Covers the fraction dt * rotSmoothing of the remaining turn: at 10 per second and 0.02 s, a
    // fifth of it each frame.
    pivot.setLocalRotation(Quaternion::Lerp(pivot.localRotation(), wanted, dt * rotSmoothing));
    Vector3 e = pivot.localEulerAngles();
    // Interpolating between two rotations can bring in some roll, which is removed here.
    e.z = 0.0f;
    pivot.setLocalEulerAngles(e);
}

// --- the focus ------------------------------------------------------------------------------

void CameraTarget::LateUpdate() {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    if (!focused) return;
    const PartGravity* body = focused->GetComponent<PartGravity>();
    // The body's position is measured from the planet's centre, so its direction is up. At zero
    // length there is no direction and the old rotation stays.
    const auto upright = [&] {
        if (body && body->position.magnitude() > 0.0)
            transform().setRotation(Quaternion::FromToRotation(Vector3::up(), body->position.normalized().toVector3()));
    };
    // A followed part takes precedence over the control mode.
    if (const engine::GameObject* followed = FollowedPart.get()) {
        transform().setPosition(followed->transform().position());
        upright();
        return;
    }
    // Otherwise what the control mode follows: the vehicle, its docking port or its driving part.
    const std::optional<CameraFocusPose> pose =
        body ? CameraFocusFor(*focused, *body, focused->transform().position() - body->position.toVector3())
             : std::nullopt;
    // Without a body, or when the mode has no usable pose, the focus falls back to the vehicle's
    // root.
    if (!pose) {
        transform().setPosition(focused->transform().position());
        upright();
        return;
    }
    transform().setPosition(pose->position);
    // A rotation the pose leaves unset is not touched. Docking sets neither, so the turn
    // RotateCamera gives the pivot is kept.
    if (pose->rotation) transform().setRotation(*pose->rotation);
    if (pose->pivotRotation && transform().childCount() > 0) transform().GetChild(0).setRotation(*pose->pivotRotation);
}

// --- the orbit camera -----------------------------------------------------------------------

float TouchCamera::CameraMaxDistance() const {
    engine::RaycastHit hit;
    // The ray runs backwards from the pivot, and the camera may use 30 percent of the free way:
    // scenery 100 m behind allows 30 m.
    if (engine::Physics::Raycast(transform().position(), -transform().forward(), hit, zoomOutMax, ~AvoidLayer))
        return hit.distance * 0.3f;
    return zoomOutMax;
}

void TouchCamera::Zoom(float increment) {
    // Starts from where the camera really stands, which scenery may have brought nearer than
    // cameraDistance. From z = -20 an increment of 0.1 gives -18, and -0.1 gives -22.
    const float z = Camera ? Camera->transform().localPosition().z : cameraDistance;
    cameraDistance = std::clamp(z - z * increment, -zoomOutMax, -zoomOutMin);
}

void TouchCamera::Update() {
    const float dt = engine::Time::deltaTime();
    // A press outside the interface only marks where it began, that frame.
    if (Input::GetMouseButtonDown(0) && !UITouched::UITD) initialPointerPos = Input::mousePosition();
    else OrbitTurn(rotInput, rotSpeed, true, [this] { Pinch(); });
    if (MaxElevate != 0.0f || MinElevate != 0.0f) {
        if (dt > 0.0f) ElevateNow = engine::Mathf::SmoothDamp(ElevateNow, 0.0f, elevateVelocity_, dt * ElevateDecreaseValue, dt);
        // cameraDistance is negative, so a positive ElevateNow raises the pivot, faster the
        // farther the camera is: at -20, with ElevateNow 1 and dt 0.02, by 0.4 m.
        const float y =
            std::clamp(transform().localPosition().y - cameraDistance * ElevateNow * dt, MinElevate, MaxElevate);
        transform().setLocalPosition({0.0f, y, 0.0f});
    }
    // Only the placed z is limited by scenery; cameraDistance keeps the wanted value, so the
    // camera moves out again once the way is free.
    const float z = std::clamp(cameraDistance, -CameraMaxDistance(), -zoomOutMin);
    if (Camera) Camera->transform().setLocalPosition({0.0f, 0.0f, z});
    if (ReallyFarCamera) ReallyFarCamera->transform().setLocalPosition({0.0f, 0.0f, z * 1e-5f});
    // The wheel is read after the camera was placed, so its zoom shows in the next frame, while a
    // pinch acts in the same one.
    if (!CameraInputBlocked()) {
        const float wheel = Input::mouseScrollDelta().y;
        if (wheel != 0.0f) {
            if (Input::GetKey(engine::KeyCode::LeftShift)) ElevateNow = ElevateSpeed * wheel / 20.0f;
            else Zoom(wheel / 10.0f);
        }
    }
    // Runs even while input is blocked, so a turn already begun eases to its end.
    ApplyOrbitAngles(transform(), rotInput, viewRange, rotSmoothing, dt);
}

void TouchCamera::Pinch() {
    const engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    const float screenHeight = engine::ui::Canvas::screenSize().y;
    if (screenHeight <= 0.0f) return;
    // The vertical movements are summed: fingers moving the same way change the height, while
    // opposite movements of a pinch cancel out.
    ElevateNow = ElevateSpeed * -(t0.deltaPosition.y + t1.deltaPosition.y) / screenHeight;
    const float now = (t0.position - t1.position).magnitude();
    // The previous positions are rebuilt by taking off each finger's movement. Spreading the
    // fingers by a tenth of the screen height brings the camera a tenth nearer at a PinchValue of
    // 1.
    const float before = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).magnitude();
    Zoom((now - before) / screenHeight * PinchValue);
}

// --- the docking camera ---------------------------------------------------------------------

void RotateCamera::Start() { isDesktop = Input::isDesktop(); }

void RotateCamera::Update() {
    if (transform().childCount() > 0) transform().GetChild(0).setLocalPosition({0.0f, 0.0f, -0.1f});
    if (!CameraInputBlocked()) {
        if (isDesktop) {
            if (Input::GetMouseButton(0))
                transform().Rotate({-Input::GetAxis("Mouse Y") * rotationSpeed * 10.0f,
                                    Input::GetAxis("Mouse X") * rotationSpeed * 10.0f, 0.0f});
        } else if (Input::touchCount() == 1) {
            const engine::Touch touch = Input::GetTouch(0);
            if (touch.phase == engine::TouchPhase::Began) {
                touchStart = touch.position;
            } else if (touch.phase == engine::TouchPhase::Moved) {
                touchEnd = touch.position;
                transform().Rotate({-(touchEnd.y - touchStart.y) * rotationSpeed, (touchEnd.x - touchStart.x) * rotationSpeed, 0.0f});
                // The start moves along with the finger, so each step turns only by the movement
                // since the last one: 10 pixels at 0.2 give 2 degrees.
                touchStart = touchEnd;
            }
        }
    }
    // Not subject to the input check, so a roll already started continues while the pointer is
    // over the interface.
    if (isRotatingAroundCenter)
        transform().Rotate({0.0f, 0.0f, rotationDirection * rotationAroundCenterSpeed * engine::Time::deltaTime()});
}

void FlightCameraRig::FollowControlMode(int controlMode) {
    using Modes = RocketController::ControlModes;
    const bool docking = controlMode == static_cast<int>(Modes::RCS);
    const bool normal = controlMode == static_cast<int>(Modes::Normal);
    if (RotateCamera* rotate = GetComponent<RotateCamera>()) {
        rotate->setEnabled(docking);
        // Otherwise the roll flag would stay set and the roll would resume on the next entry into
        // docking.
        if (!docking) rotate->StopRotating();
    }
    // Acts only on a change, so repeated calls in normal flight leave the player's rotInput alone.
    if (TouchCamera* orbit = GetComponent<TouchCamera>(); orbit && orbit->enabled() != normal) {
        orbit->setEnabled(normal);
        // Back in normal flight: the orbit camera takes up the pivot's turn where it is.
        if (normal) {
            const Vector3 e = transform().localEulerAngles();
            // Brings angles above 180 into the signed range: a pitch of 350 becomes -10. Left at
            // 350, it would be clamped to the upper view limit.
            orbit->rotInput = {e.x > 180.0f ? e.x - 360.0f : e.x, e.y > 180.0f ? e.y - 360.0f : e.y};
        }
    }
}

// --- the planet views' camera ---------------------------------------------------------------

void CameraCtrl::Start() {
    cameraRotation = Quaternion::LookRotation(-transform().position(), Vector3::up());
}

void CameraCtrl::Update() {
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    // The steps are factors, so zooming is proportional to distance, and one step in and one out
    // nearly cancel (0.87 * 1.15 = 1.0005).
    if (wheel > 0.0f) dist *= 0.87f;
    else if (wheel < 0.0f) dist *= 1.15f;
    dist = std::clamp(dist, MIN_DIST, MAX_DIST);
    const float mx = Input::GetAxis("Mouse X"), my = Input::GetAxis("Mouse Y");
    const bool moved = mx != 0.0f || my != 0.0f;
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (Input::GetButton("Fire1") && moved) {
        // Turning is slower close up: the factor is 1.2 at 200 m and reaches its cap of 2 at about
        // 267 m.
        const float k = std::min((dist - 100.0f) / 100.0f * 1.2f, 2.0f);
        // Multiplying on the right turns about the camera's own axes, not the scene's.
        cameraRotation = cameraRotation * Quaternion::AngleAxis(mx * k * 4.0f, Vector3::up()) *
                         Quaternion::AngleAxis(my * k * 4.0f, {-1.0f, 0.0f, 0.0f});
    } else if (Input::GetButton("Fire2")) {
        if (light) light->transform().setRotation(light->transform().rotation() * Quaternion::AngleAxis(mx * -2.0f, Vector3::up()));
    } else if (Input::GetButton("Fire3")) {
        const Vector2 screen = engine::ui::Canvas::screenSize();
        const float t = std::tan((camera ? camera->fieldOfView : 60.0f) * 0.5f);
        targetOffCenter += Vector2(mx, my) * -10.0f;
        if (screen.y > 0.0f) offCenter = targetOffCenter * (screen.x * 0.5625f / screen.y * t * dist / screen.y / 2.5f);
    }
    // The rotation is set first because the position below reads right() and up() from it.
    transform().setRotation(cameraRotation);
    transform().setPosition(cameraRotation * Vector3(0.0f, 0.0f, -dist) + transform().right() * offCenter.x +
                            transform().up() * offCenter.y);
}

}  // namespace orvanta
