/*
 * Turns pointer, touch and key input into a wanted yaw and pitch, a wanted distance and a pan
 * offset, then moves the rig towards them. Update changes these values first, clamps distance and
 * pitch next, and only then eases the real rotation and the camera child's local z, so the limits
 * hold whichever input was used. The pan offset is not eased: Place adds it to the followed point
 * at once.
 */
#include "game/map/MapCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"

namespace orvanta {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// Stops drags, pinches and the wheel only; the keys in Update check GamePaused alone and still
// work while a handle is held.
bool MapCamera::InputBlocked() const {
    return held || UITouched::UIT || UITouched::LastUIT || UITouched::UITD || CallScene::GamePaused;
}

float MapCamera::Distance() const { return Camera ? -Camera->transform().localPosition().z : cameraDistance; }

// Sets the wanted distance and the camera's real one together, otherwise Update would ease there
// over several frames.
void MapCamera::JumpTo(float distance) {
    cameraDistance = std::clamp(distance, zoomOutMin, zoomOutMax);
    if (Camera) Camera->transform().setLocalPosition({0.0f, 0.0f, -cameraDistance});
}

// A vertical direction has no heading, so the yaw then stays. Otherwise (1, 0, 0), for example,
// gives 90 degrees. rotInput is written too, or Update would ease back to the old yaw.
void MapCamera::Face(const Vector3& direction) {
    if (direction.x == 0.0f && direction.z == 0.0f) return;
    rotInput.y = std::atan2(direction.x, direction.z) * 57.29578f;
    transform().setLocalRotation(engine::Quaternion::Euler(rotInput.x, rotInput.y, 0.0f));
}

void MapCamera::Pan(const Vector2& screenDelta) {
    // A drag across the whole screen height moves the pivot by what the screen shows at its distance.
    const float screenHeight = std::max(engine::ui::Canvas::screenSize().y, 1.0f);
    // At distance 30 on a screen 1080 pixels high, a drag of 1080 pixels moves the pivot 30 map
    // metres, against the drag.
    const float perPixel = Distance() / screenHeight;
    panOffset -= (transform().right() * screenDelta.x + transform().up() * screenDelta.y) * perPixel;
}

void MapCamera::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    const Vector2 screen = engine::ui::Canvas::screenSize();
    if (!InputBlocked() && !Input::GetMouseButtonUp(0)) {
        const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        if (Input::touchCount() == 1) {
            const Vector2 d = Input::GetTouch(0).deltaPosition;
            rotInput.x -= d.y / std::max(screen.y, 1.0f) * rotSpeed;
            rotInput.y += d.x / std::max(screen.x, 1.0f) * rotSpeed;
        } else if (Input::touchCount() == 2) {
            const engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
            const Vector2 mid = (t0.position + t1.position) * 0.5f;
            const float spread = (t0.position - t1.position).magnitude();
            if (t0.phase == engine::TouchPhase::Began || t1.phase == engine::TouchPhase::Began || pinchStartSpread_ <= 0.0f) {
                pinchStartSpread_ = std::max(spread, 1.0f);
                pinchStartDistance_ = cameraDistance;
                pinchStartMid_ = mid;
            } else {
                // Fingers spread apart bring the camera nearer, in proportion.
                cameraDistance = pinchStartDistance_ * std::pow(pinchStartSpread_ / std::max(spread, 1.0f), PinchValue);
                // The zoom is measured from the pinch's start, but Pan adds to the offset, so the
                // midpoint is renewed each frame or the same movement would count again.
                Pan(mid - pinchStartMid_);
                pinchStartMid_ = mid;
            }
        } else if (Input::GetMouseButton(2) || (Input::GetMouseButton(1) && shift)) {
            Pan(Input::mouseDelta());
        } else if (Input::GetMouseButton(1)) {
            Input::setCursorVisible(false);
            Input::setCursorLockState(engine::CursorLockMode::Locked);
            rotInput.x -= Input::GetAxisRaw("Mouse Y") * rotSpeed / 100.0f;
            rotInput.y += Input::GetAxisRaw("Mouse X") * rotSpeed / 100.0f;
        }
        if (Input::touchCount() != 2) pinchStartSpread_ = 0.0f;
        const float wheel = Input::mouseScrollDelta().y;
        if (wheel != 0.0f) cameraDistance /= std::pow(wheelFactor, wheel);
    }
    // Outside the blocked check, so the cursor is freed even when the button is released during a
    // pause or over the interface.
    if (!Input::GetMouseButton(1) && Input::cursorLockState() == engine::CursorLockMode::Locked) {
        Input::setCursorVisible(true);
        Input::setCursorLockState(engine::CursorLockMode::None);
    }
    if (!CallScene::GamePaused) {
        // The frame's time is the exponent, so the zoom does not depend on the frame rate: E held
        // for one second takes 30 to 15.
        if (Input::GetKey(KeyCode::E)) cameraDistance /= std::pow(keyZoomRate, dt);
        if (Input::GetKey(KeyCode::Q)) cameraDistance *= std::pow(keyZoomRate, dt);
        if (Input::GetKey(KeyCode::UpArrow)) rotInput.x += keyTurnRate * dt;
        if (Input::GetKey(KeyCode::DownArrow)) rotInput.x -= keyTurnRate * dt;
        if (Input::GetKey(KeyCode::LeftArrow)) rotInput.y += keyTurnRate * dt;
        if (Input::GetKey(KeyCode::RightArrow)) rotInput.y -= keyTurnRate * dt;
        const float pan = std::max(screen.y, 1.0f) * 0.6f * dt;  // pixels' worth per frame
        Vector2 keys;
        if (Input::GetKey(KeyCode::W)) keys.y -= pan;
        if (Input::GetKey(KeyCode::S)) keys.y += pan;
        if (Input::GetKey(KeyCode::A)) keys.x += pan;
        if (Input::GetKey(KeyCode::D)) keys.x -= pan;
        if (keys.x != 0.0f || keys.y != 0.0f) Pan(keys);
        if (Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::F)) panOffset = Vector3::zero();
    }
    cameraDistance = std::clamp(cameraDistance, zoomOutMin, zoomOutMax);
    rotInput.x = std::clamp(rotInput.x, -viewRange, viewRange);
    const engine::Quaternion wanted = engine::Quaternion::Euler(rotInput.x, rotInput.y, 0.0f);
    transform().setLocalRotation(engine::Quaternion::Lerp(transform().localRotation(), wanted, std::min(dt * rotSmoothing, 1.0f)));
    Vector3 e = transform().localEulerAngles();
    // Interpolating between two rotations can bring in roll, which would tilt the map.
    e.z = 0.0f;
    transform().setLocalEulerAngles(e);
    if (Camera) {
        // The distance eases towards the one wanted by the same factor every frame.
        const float now = std::max(Distance(), zoomOutMin);
        // Easing by a power makes equal ratios take equal time: from 100 towards 1000 with an
        // exponent of 0.5 gives about 316. The cap at 1 keeps a long frame from overshooting.
        const float eased = now * std::pow(cameraDistance / now, std::min(dt * zoomSmoothing, 1.0f));
        Camera->transform().setLocalPosition({0.0f, 0.0f, -eased});
    }
    Place();
}

// Follow only stores its point, so placing again here takes up one set after Update in the same
// frame.
void MapCamera::LateUpdate() { Place(); }

void MapCamera::Place() { transform().setPosition(followed_ + panOffset); }

}  // namespace orvanta
