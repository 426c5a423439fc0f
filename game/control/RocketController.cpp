/*
 * Turns the player's input into flight commands for the focused vehicle and keeps the on-screen
 * controls in step with them. Each Update rescans stages and cameras if the vehicle changed,
 * refreshes the controls, works out the pointing direction, reads the steering, applies the
 * control mode and the throttle, and aims the arrow last. Pointing and control modes are shared by
 * nearly all of these steps and are changed through UpdatePointingMode and ChangeToControlMode,
 * which also update the buttons, and for control modes the camera. The small input classes at the
 * top feed the stick, move and camera buttons into this.
 */
#include "game/control/RocketController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/PartIcons.h"
#include "game/control/FlightCamera.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/locale/TranslationManager.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/world/CallScene.h"
#include "game/world/WorldManager.h"

namespace orvanta {
namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// Compared with squared lengths, so it stands for a length of about 1e-5, the same threshold that
// other checks here apply to plain magnitudes.
constexpr float kZeroSquared = 9.9999994e-11f;  // a vector shorter than this counts as none
constexpr float kPi = std::numbers::pi_v<float>;

// Called for many controls on every frame, so it touches the object only when its state differs.
// An unset reference is skipped.
void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// Shows only child `index` of a lit button (its lit state) when `lit`.
void ShowChild(const engine::Ref<GameObject>& button, int index, bool shown) {
    // A missing button or one with too few children is left alone. Siblings are not changed, so a
    // button with two alternative pictures needs one call for each.
    GameObject* o = button.get();
    if (o && o->transform().childCount() > index) {
        GameObject& child = o->transform().GetChild(index).gameObject();
        if (child.activeSelf() != shown) child.SetActive(shown);
    }
}

// Divides in double precision and narrows to float only afterwards, so a large position keeps an
// exact direction. Lengths up to 1e-5, and NaN, give zero.
Vector3 NormalisedOrZero(const engine::DoubleVector3& v) {
    const double m = v.magnitude();
    return m > 1e-5 ? (v / m).toVector3() : Vector3::zero();
}

bool IsCameraPartName(const std::string& name) { return name == "Cockpit" || name == "Camera"; }

// A docking port that is not docked, on this part.
bool HasFreeDockingPort(const GameObject& part) {
    // State 1 of a port's part is taken as docked, the same test that FollowControlMode uses to
    // leave a mode. A port without a Part does not count as free.
    const Part* p = part.GetComponent<Part>();
    return part.GetComponent<DockingPort>() && p && p->currentState != 1;
}

// The camera pivot's component of the scene's flight camera rig, or none.
template <class C>
C* OnCameraPivot(engine::World& world) {
    // Looked up by name on each call and not kept, so a scene without the rig just yields null.
    GameObject* target = world.Find(PlanetManager::kCameraFocusName);
    return target && target->transform().childCount() > 0 ? target->transform().GetChild(0).gameObject().GetComponent<C>()
                                                          : nullptr;
}

// Any other rate, faster or slower, counts as time warp and hides most of the flight controls.
bool AtNormalRate() { return RocketManagement::SimulationTime == 1.0f; }

// Where the arrow and the guides stand: the vehicle's centre of mass, which the camera circles,
// or its origin while it has no body to weigh.
Vector3 VehicleCentre(const GameObject& vehicle, const PartGravity& body) {
    if (const engine::Rigidbody* rb = body.rb.get()) {
        const Vector3 c = rb->worldCenterOfMass();
        // One NaN or infinite component would throw the arrow and the guides out of the scene, so
        // such a centre is dropped in favour of the origin.
        if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) return c;
    }
    return vehicle.transform().position();
}

// The vehicle's height for the arrow and the guides: 1 m before its parts were measured.
float MeasuredHeight(const PartGravity& body) { return body.spacecraftHeight > 0.0f ? body.spacecraftHeight : 1.0f; }

}  // namespace

// --- on-screen controls -----------------------------------------------------------------------

void HandleInput::Update() {
    Vector2 h;
    if (engine::Transform* handle = HandleTransform.get()) {
        const Vector3 local = handle->localPosition();
        // MoveHandle keeps the handle within kRadius of the centre, so this gives a vector of
        // length 1 at most.
        h = Vector2(local.x, local.y) / kRadius;
    }
    const Vector2 k(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    // A single active source is used at full strength, and only two active ones are averaged:
    // stick (1, 0) with keys (0, 1) gives (0.5, 0.5). Averaging always would halve a lone input.
    if (k.sqrMagnitude() < kZeroSquared) Torque = h;
    else if (h.sqrMagnitude() < kZeroSquared) Torque = k;
    else Torque = (h + k) / 2.0f;
}

void HandleInput::MoveHandle(const Vector2& screen) {
    engine::Transform* handle = HandleTransform.get();
    const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    Vector2 offset;
    // If the screen point cannot be converted, the handle stays where it was.
    if (!handle || !rect || !rect->ScreenPointToLocalPoint(screen, offset)) return;
    // Limits the length and keeps the direction, so a finger outside the pad still steers: an
    // offset of 3 and 4 radii becomes 0.6 and 0.8 of a radius.
    if (offset.magnitude() > kRadius) offset = offset.normalized() * kRadius;
    handle->setLocalPosition({offset.x, offset.y, 0.0f});
}

void HandleInput::OnPointerDown(const engine::ui::PointerEventData& eventData) { MoveHandle(eventData.position); }
void HandleInput::OnDrag(const engine::ui::PointerEventData& eventData) { MoveHandle(eventData.position); }
void HandleInput::OnPointerUp(const engine::ui::PointerEventData&) {
    // Back at the centre the handle reads as zero on the next Update, which ends the steering.
    if (engine::Transform* handle = HandleTransform.get()) handle->setLocalPosition(Vector3::zero());
}

void MoveButton::OnPointerDown(const engine::ui::PointerEventData&) {
    if (RocketController* c = rc.get()) {
        if (md == 0) c->StartMovingUp();
        else if (md == 1) c->StartMovingDown();
    }
}
void MoveButton::OnPointerUp(const engine::ui::PointerEventData&) {
    // A release stops the movement whichever direction the press had started.
    if (RocketController* c = rc.get()) c->StopMoving();
}

// The camera component is looked up again on press and on release, so the button holds no pointer
// into the rig and does nothing in a scene without one.
void RotateButton::OnPointerDown(const engine::ui::PointerEventData&) {
    if (RotateCamera* rotate = OnCameraPivot<RotateCamera>(world())) {
        if (rotationDirection == 0) rotate->StartRotatingClockwise();
        else if (rotationDirection == 1) rotate->StartRotatingCounterClockwise();
    }
}
void RotateButton::OnPointerUp(const engine::ui::PointerEventData&) {
    if (RotateCamera* rotate = OnCameraPivot<RotateCamera>(world())) rotate->StopRotating();
}

// --- the controller --------------------------------------------------------------------------

void RocketController::Start() {
    // A new flight: the frame's commands at rest, the modes as a flight begins.
    MovingDir = Vector3::zero();
    JoystickGyro = Vector2();
    YawGyro = 0.0f;
    RocketMoveUpDown = 0.0f;
    TorqueReferenceVector = Vector3::zero();
    RocketGiro::yaw = 0;
    // Level flight has no off state, so a player who prefers it starts in Planar.
    PointingMode = PreferPlanarPointing ? PointingModes::Planar : PointingModes::Off;
    ViewMode = ViewModes::Rocket;
    // Going through the call, not just setting the field, also brings the docking pointer, the
    // back button, the camera rig and the stage list in line with the mode.
    ChangeToControlMode(ControlModes::Normal);
    FindAvailableCameras();
    FindNextStage();
    UpdatePointingMode(PointingMode);  // the buttons lit for it
    // The throttle controls set the process-wide setting, which the world's record fills in when
    // a world is loaded and the keys change; the slider shows it every frame.
    if (engine::ui::Slider* slider = Throttle.get()) {
        // The value is set silently and before the listener is added, so showing the stored
        // setting does not count as a change by the player.
        slider->SetValueWithoutNotify(ThrottleSetting);
        slider->onValueChanged.AddListener([](float value) { SetThrottle(value, ThrottleOn); });
    }
    if (engine::ui::Toggle* toggle = ThrottleOnOff.get()) {
        toggle->SetIsOnWithoutNotify(ThrottleOn);
        // The switch changes only on and off; the setting is kept and applies again when the
        // throttle is switched back on.
        toggle->onValueChanged.AddListener([](bool on) { SetThrottle(ThrottleSetting, on); });
    }
    ShowTarget();
}

void RocketController::Update() {
    GameObject* vehicle = RocketManagement::RocketFocused.get();
    PartGravity* body = RocketManagement::FocusedBody();
    // A new focused vehicle, or one that gained or lost parts: its stages and cameras again.
    const int partCount = vehicle ? vehicle->transform().childCount() : 0;
    // The count is that of direct children. A vehicle going from 12 to 9 after a separation is
    // rescanned in that frame; while both values stay the same the lists are kept.
    if (vehicle != watchedVehicle_.get() || partCount != watchedPartCount_) {
        watchedVehicle_ = vehicle;
        watchedPartCount_ = partCount;
        FindAvailableCameras();
        FindNextStage();
    }
    ShowControls(vehicle && body);
    ShowTarget();
    ShowPointingArrow(vehicle, body);
    // The controls and the arrow have been hidden just above, so only the guides are left to hide.
    // No steering, mode or throttle input is read without a vehicle.
    if (!vehicle || !body) {
        ShowRotationGuides(nullptr, nullptr);
        return;
    }
    PointingDirection(*body);

    // The stick's y turns about the x axis, yaw about the y axis, and the stick's x about the z
    // axis with its sign reversed. SteeringInput runs further down, so these are the values it
    // stored on the frame before.
    const Vector3 reference(JoystickGyro.y, YawGyro, -JoystickGyro.x);
    // Only the direction is kept: a stick at (0.2, 0) gives (0, 0, -1), the same as at full
    // deflection.
    TorqueReferenceVector = reference.magnitude() > 1e-5f ? reference.normalized() : Vector3::zero();

    SteeringInput();
    ShowRotationGuides(vehicle, body);
    if (ControlMode == ControlModes::RCS) {
        // In docking mode the stick moves the vehicle along the axes of the camera pivot, so up on
        // the stick is up on the screen; the up and down buttons move it along the viewing
        // direction.
        if (engine::Transform* pivot = CameraPivot())
            MovingDir = pivot->up() * JoystickGyro.y + pivot->right() * JoystickGyro.x + pivot->forward() * RocketMoveUpDown;
    } else {
        // Cleared on each frame outside docking mode, so that no movement is left over from it.
        MovingDir = Vector3::zero();
    }
    FollowControlMode(*vehicle, *body);
    KeyboardThrottle();
    // Comes last, so that it uses the direction and the vehicle rotation set earlier in this
    // frame.
    AimPointingArrow();
}

// Aims the arrow on the fixed steps as well, so that it also follows a vehicle that moves between
// two frames.
void RocketController::FixedUpdate() { AimPointingArrow(); }

void RocketController::ShowPointingArrow(const GameObject* vehicle, const PartGravity* body) {
    Show(PointingArrow, vehicle && body);
    // Child 0 is the arrow itself, shown in any mode but Off; child 1 is an extra for level flight
    // only. Both depend on the mode alone, while the parent needs a vehicle.
    ShowChild(PointingArrow, 0, PointingMode != PointingModes::Off);
    ShowChild(PointingArrow, 1, PointingMode == PointingModes::Planar);
    GameObject* arrow = PointingArrow.get();
    if (!arrow || arrow->transform().childCount() == 0) return;
    // Planar and Off both end up with the orange material, which is the fallback of the chain.
    const std::shared_ptr<engine::Material>& colour = PointingMode == PointingModes::Prograde     ? totalBlue
                                                      : PointingMode == PointingModes::Retrograde ? totalRed
                                                      : PointingMode == PointingModes::Autopilot  ? totalGreen
                                                      : PointingMode == PointingModes::Maneuver   ? totalCyan
                                                                                                  : totalOrange;
    // Without a material for the mode the arrow keeps the one it has.
    if (!colour) return;
    for (engine::MeshRenderer* r : arrow->transform().GetChild(0).gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->sharedMaterial() != colour) r->setSharedMaterial(colour);
}

void RocketController::AimPointingArrow() {
    GameObject* arrow = PointingArrow.get();
    const GameObject* vehicle = RocketManagement::RocketFocused.get();
    const PartGravity* body = RocketManagement::FocusedBody();
    if (!arrow || !vehicle || !body) return;
    arrow->transform().setPosition(VehicleCentre(*vehicle, *body));
    arrow->transform().setLocalScale(Vector3::one() * MeasuredHeight(*body));
    // A near-zero direction, such as prograde at standstill, gives no rotation to look along, so
    // the arrow keeps its last one.
    if (PointingRocketDirection.magnitude() > 1e-5f)
        arrow->transform().setRotation(engine::Quaternion::LookRotation(PointingRocketDirection, vehicle->transform().forward()));
}

void RocketController::ShowRotationGuides(const GameObject* vehicle, const PartGravity* body) {
    GameObject* guides = RotationGuides.get();
    if (!guides) return;
    // Also hides the guides when called without a vehicle, as Update does before it returns early.
    Show(RotationGuides, vehicle && body && AtNormalRate());
    if (!vehicle || !body) return;
    const bool normal = ControlMode == ControlModes::Normal;
    // A mirror of -1 flips a guide along its x axis, so one model shows both directions of a turn.
    const auto guide = [](const engine::Ref<GameObject>& g, bool shown, float mirror) {
        Show(g, shown);
        if (GameObject* o = g.get()) o->transform().setLocalScale({mirror, 1.0f, 1.0f});
    };
    // Small deflections are ignored: 0.1 shows nothing, 0.5 shows the guide as it is and -0.5
    // shows it mirrored. The pitch guide uses the same limit with the opposite sign.
    guide(RollGuide, normal && std::fabs(JoystickGyro.x) > 0.2f, JoystickGyro.x > 0.0f ? 1.0f : -1.0f);
    guide(PitchGuide, normal && std::fabs(JoystickGyro.y) > 0.2f, JoystickGyro.y > 0.0f ? -1.0f : 1.0f);
    // The two yaw guides appear and flip together, for any yaw other than zero.
    guide(YawGuideLeft, normal && YawGyro != 0.0f, YawGyro > 0.0f ? -1.0f : 1.0f);
    guide(YawGuideRight, normal && YawGyro != 0.0f, YawGyro > 0.0f ? -1.0f : 1.0f);
    guides->transform().SetPositionAndRotation(VehicleCentre(*vehicle, *body), vehicle->transform().rotation());
    // The guides are at scale 1 for a height of 20, so a vehicle 40 high gets them twice as large.
    guides->transform().setLocalScale(Vector3::one() * (MeasuredHeight(*body) / 20.0f));
}

void RocketController::ShowControls(bool withVehicle) {
    // Most controls need both a vehicle and the normal rate; the level-flight button and readout
    // need only a vehicle in normal mode, so they stay during time warp.
    const bool normalRate = withVehicle && AtNormalRate();
    const bool rcs = ControlMode == ControlModes::RCS;
    Show(ProgradeButton, normalRate && !rcs);
    Show(RetrogradeButton, normalRate && !rcs);
    Show(ThrottleUI, normalRate && !rcs);
    Show(AutopilotButton, normalRate && !rcs && !PreferPlanarPointing);
    // Without a planned node there is nothing to point at, so the button is gone.
    Show(ManeuverButton, normalRate && !rcs && ManeuverPlan::node.has_value());
    Show(PlanarReadout, withVehicle && ControlMode == ControlModes::Normal && PreferPlanarPointing);
    // Hiding the stick does more than clear the screen: SteeringInput reads a hidden stick as
    // zero. The reference is to a component, so its object is wrapped for the call.
    if (RocketJoystick.get()) Show(engine::Ref<GameObject>(&RocketJoystick->gameObject()), normalRate && !PreferPlanarPointing);
    Show(YawButtons, normalRate);
    Show(RotateRight, normalRate);
    Show(RotateLeft, normalRate);
    // FindNextStage also shows this panel, but here the rate and the mode are considered too, and
    // this runs on each frame.
    Show(StageUI, normalRate && !rcs && !stageParts.empty());
    Show(MoveUpButton, normalRate && rcs);
    Show(MoveDownButton, normalRate && rcs);
    Show(PlanarButton, withVehicle && ControlMode == ControlModes::Normal);
    if (engine::ui::Text* label = ControlModeLabel.get())
        label->setText(TranslationManager::Text(ControlMode == ControlModes::Normal    ? "flight.mode.normal"
                                                : ControlMode == ControlModes::Driving ? "flight.mode.driving"
                                                                                       : "flight.mode.docking"));
}

void RocketController::PointingDirection(const PartGravity& body) {
    const Vector3 v = NormalisedOrZero(body.totalVelocity);
    const Vector3 r = NormalisedOrZero(body.position);
    // The stored direction is where the bottom of the vehicle faces, so prograde stores the
    // reversed velocity and retrograde the velocity itself.
    switch (PointingMode) {
    case PointingModes::Off:
    // These two modes leave the direction as it was last set.
    case PointingModes::Autopilot: break;
    case PointingModes::Prograde: PointingRocketDirection = -v; break;
    case PointingModes::Retrograde: PointingRocketDirection = v; break;
    case PointingModes::Maneuver: {
        // The plan can disappear while the mode is on. Off then becomes Planar if level flight is
        // preferred, and the direction stays unchanged for this frame.
        if (!ManeuverPlan::node) {
            UpdatePointingMode(PointingModes::Off);
            break;
        }
        // The vehicle's bottom against the burn, so that the engines push along it.
        const std::optional<engine::DoubleVector3> left = ManeuverPlan::Remaining();
        // A tiny remainder has no steady direction, so below the limit, or with no remainder at
        // all, the last direction is held and the vehicle does not swing round at the end of the
        // burn.
        if (left && left->magnitude() >= kManeuverHoldBelow) PointingRocketDirection = -left->normalized().toVector3();
        break;
    }
    case PointingModes::Planar: {
        const float root = std::sqrt(r.x * r.x + r.z * r.z);
        // A horizontal unit vector at right angles to the position. Straight above a pole there is
        // none, so it becomes zero instead of dividing by almost nothing.
        const Vector3 e = root > 1e-5f ? Vector3(r.z, 0.0f, -r.x) / root : Vector3::zero();
        // Angle 0 points the bottom at the planet's centre and a quarter turn lays it along the
        // horizon: for r = (1, 0, 0), e is (0, 0, -1), and the result goes from (-1, 0, 0) at 0 to
        // (0, 0, -1) at pi / 2.
        PointingRocketDirection = e * std::sin(angle) - r * std::cos(angle);
        break;
    }
    default: engine::Log::Warning("Unknown pointing mode."); break;
    }
}

float RocketController::WrapAngle(float radians) {
    // Keeps the angle above -pi and up to pi, correcting by one turn only, so the input may be at
    // most one turn outside: 3.2 becomes about -3.08. That is enough for the small steps of a
    // frame.
    if (radians > kPi) radians -= 2.0f * kPi;
    else if (radians <= -kPi) radians += 2.0f * kPi;
    return radians;
}

std::string RocketController::HeadingText(float radians) {
    // Radians to whole degrees: 1.5708 is shown as 90.
    return std::to_string(engine::Mathf::RoundToInt(radians * 57.29578f)) + "\u00B0";
}

void RocketController::SteeringInput() {
    // A hidden stick (level flight, time warp) steers nothing, whatever it last read.
    if (const HandleInput* stick = RocketJoystick.get())
        JoystickGyro = stick->gameObject().activeInHierarchy() ? stick->Torque : Vector2();
    else
        JoystickGyro = Vector2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    const bool left = Input::GetKey(KeyCode::Q) || Input::GetKey(KeyCode::JoystickButton4);
    const bool right = Input::GetKey(KeyCode::E) || Input::GetKey(KeyCode::JoystickButton5);
    if (PointingMode == PointingModes::Planar) {
        const float dt = engine::Time::deltaTime();
        // In level flight the yaw keys turn the wanted heading by 0.5 radians per second instead
        // of turning the vehicle. The on-screen yaw has the same sense, a positive value acting
        // like the left key.
        if (left) angle -= 0.5f * dt;
        if (right) angle += 0.5f * dt;
        angle -= 0.5f * dt * static_cast<float>(RocketGiro::yaw);
        angle = WrapAngle(angle);
        if (engine::ui::Text* text = PlanarReadoutText.get()) text->setText(HeadingText(angle));
        // Yaw must read zero here, or the check below would take a change of heading for manual
        // steering.
        YawGyro = 0.0f;
    } else {
        // A key overrides the on-screen yaw, and with both keys held the right one wins because it
        // is tested last.
        YawGyro = static_cast<float>(RocketGiro::yaw);
        if (left) YawGyro = 1.0f;
        if (right) YawGyro = -1.0f;
    }
    // Any manual steering ends the pointing mode, so that the two do not work against each other.
    // With level flight preferred, this leads back to Planar and not to Off.
    if (JoystickGyro.sqrMagnitude() >= kZeroSquared || YawGyro != 0.0f) UpdatePointingMode(PointingModes::Off);
    if (Input::GetKeyDown(KeyCode::JoystickButton0)) StageRocket();
}

void RocketController::FollowControlMode(GameObject& vehicle, PartGravity& body) {
    if (ControlMode == ControlModes::RCS) {
        // The mode lives only as long as its port: if the port is gone, or its part reaches state
        // 1, flight returns to normal.
        engine::Transform* port = body.mainDockingPort.get();
        if (!port) {
            ChangeToControlMode(ControlModes::Normal);
            return;
        }
        if (const Part* part = port->gameObject().GetComponent<Part>(); part && part->currentState == 1)
            ChangeToControlMode(ControlModes::Normal);
        // Held at zero on each frame of docking, before KeyboardThrottle runs.
        SetThrottle(0.0f, ThrottleOn);
        // The vehicle follows the camera here, not the other way round: its up axis takes the
        // viewing direction of the pivot and its forward axis the pivot's up.
        if (engine::Transform* pivot = CameraPivot())
            vehicle.transform().setRotation(engine::Quaternion::LookRotation(pivot->up(), pivot->forward()));
    } else if (ControlMode == ControlModes::Driving) {
        const engine::Transform* part = body.mainDrivingPart.get();
        // The same end conditions as for docking, but the throttle and the vehicle's rotation are
        // left alone.
        if (!part) {
            ChangeToControlMode(ControlModes::Normal);
            return;
        }
        if (const Part* p = part->gameObject().GetComponent<Part>(); p && p->currentState == 1)
            ChangeToControlMode(ControlModes::Normal);
    }
}

void RocketController::KeyboardThrottle() {
    float setting = ThrottleSetting;
    if (Input::GetKey(KeyCode::LeftShift)) setting += 1.0f;
    if (Input::GetKey(KeyCode::LeftControl)) setting -= 1.0f;
    setting += Input::GetAxis("JoystickSHY");
    // The full and zero keys are tested after the gradual ones and replace their result; with both
    // held, zero wins.
    if (Input::GetKey(KeyCode::Z)) setting = 100.0f;
    if (Input::GetKey(KeyCode::X)) setting = 0.0f;
    setting = engine::Mathf::Clamp(setting, 0.0f, 100.0f);
    // Setting the slider and reading it back lets its own limits shape the value. The silent call
    // keeps the listener from setting the throttle a second time.
    if (engine::ui::Slider* slider = Throttle.get()) {
        slider->SetValueWithoutNotify(setting);
        setting = slider->value();
    }
    // The switch on the screen decides on and off; without one the stored state is kept.
    SetThrottle(setting, ThrottleOnOff.get() ? ThrottleOnOff->isOn() : ThrottleOn);
    if (engine::ui::Text* text = ThrottleText.get()) text->setText(std::to_string(engine::Mathf::RoundToInt(setting)) + "%");
}

// The rig is a chain of first children: the focus object holds the pivot, and the pivot holds the
// camera. Reordering those children breaks this lookup and the one in Camera.
engine::Transform* RocketController::CameraPivot() const {
    GameObject* target = world().Find(PlanetManager::kCameraFocusName);
    return target && target->transform().childCount() > 0 ? &target->transform().GetChild(0) : nullptr;
}

engine::Transform* RocketController::Camera() const {
    engine::Transform* pivot = CameraPivot();
    return pivot && pivot->childCount() > 0 ? &pivot->GetChild(0) : nullptr;
}

// --- pointing --------------------------------------------------------------------------------

void RocketController::PointRocket(int direction) {
    // Zero means retrograde, anything else prograde. Choosing the mode that is already on switches
    // it off.
    const PointingModes mode = direction != 0 ? PointingModes::Prograde : PointingModes::Retrograde;
    UpdatePointingMode(PointingMode == mode ? PointingModes::Off : mode);
}

void RocketController::PointManeuver() {
    // Without a node the mode cannot be entered, but it can still be left.
    if (!ManeuverPlan::node && PointingMode != PointingModes::Maneuver) return;
    UpdatePointingMode(PointingMode == PointingModes::Maneuver ? PointingModes::Off : PointingModes::Maneuver);
}

void RocketController::SwitchAutopilot() {
    UpdatePointingMode(PointingMode == PointingModes::Autopilot ? PointingModes::Off : PointingModes::Autopilot);
    // Starts the autopilot from the current attitude, the reversed up axis being where the bottom
    // faces now. PointingDirection does not touch the value in this mode.
    if (const GameObject* vehicle = RocketManagement::RocketFocused.get()) PointingRocketDirection = -vehicle->transform().up();
}

void RocketController::SwitchPlanar() {
    // Must change before the call below, which reads it to turn Off into Planar or leave it as
    // Off.
    PreferPlanarPointing = !PreferPlanarPointing;
    UpdatePointingMode(PointingModes::Off);
    if (const GameObject* vehicle = RocketManagement::RocketFocused.get()) PointingRocketDirection = vehicle->transform().up();
}

void RocketController::UpdatePointingMode(PointingModes p) {
    // The single place where the preference for level flight replaces Off. The lit buttons follow
    // from the final mode, so setting the mode without this call would leave them wrong.
    PointingMode = PreferPlanarPointing && p == PointingModes::Off ? PointingModes::Planar : p;
    ShowChild(ProgradeButton, 0, PointingMode == PointingModes::Prograde);
    ShowChild(RetrogradeButton, 0, PointingMode == PointingModes::Retrograde);
    ShowChild(AutopilotButton, 0, PointingMode == PointingModes::Autopilot);
    ShowChild(ManeuverButton, 0, PointingMode == PointingModes::Maneuver);
    // The two children are alternatives, so exactly one is shown, according to the preference and
    // not the current mode.
    ShowChild(PlanarButton, 0, !PreferPlanarPointing);
    ShowChild(PlanarButton, 1, PreferPlanarPointing);
}

// A multiplier of 1 held for a second adds 0.3 radians, about 17 degrees. The angle is not wrapped
// here; SteeringInput does that in level flight.
void RocketController::AddAngle(float mult) { angle += engine::Time::deltaTime() * mult * 0.3f; }

// --- control modes ---------------------------------------------------------------------------

void RocketController::SwitchControlMode() {
    // Goes round from normal to driving to docking and back. A mode whose part is missing is
    // dropped again by FollowControlMode on the next Update.
    switch (ControlMode) {
    case ControlModes::Normal: ChangeToControlMode(ControlModes::Driving); break;
    case ControlModes::Driving: ChangeToControlMode(ControlModes::RCS); break;
    case ControlModes::RCS: ChangeToControlMode(ControlModes::Normal); break;
    }
}

void RocketController::ChangeToControlMode(ControlModes cm) {
    // Kept because the camera position is saved only on leaving normal mode. Going on from driving
    // to docking must not save the zeroed position over it.
    const ControlModes previous = ControlMode;
    ControlMode = cm;
    CallScene::GenerateFadeText(cm == ControlModes::Normal    ? "fadetext.changedtonormalmode"
                                : cm == ControlModes::Driving ? "fadetext.changedtodrivingmode"
                                                              : "fadetext.changedtodockingmode");
    // Docking moves by the stick and buttons, so the throttle and the slider both go to zero on
    // entry.
    if (cm == ControlModes::RCS) {
        SetThrottle(0.0f, ThrottleOn);
        if (engine::ui::Slider* slider = Throttle.get()) slider->SetValueWithoutNotify(0.0f);
    }
    Show(DockingPointer, cm == ControlModes::RCS);
    Show(BackToNormalButton, cm != ControlModes::Normal);
    if (FlightCameraRig* rig = OnCameraPivot<FlightCameraRig>(world())) rig->FollowControlMode(static_cast<int>(cm));
    FindNextStage();

    GameObject* vehicle = RocketManagement::RocketFocused.get();
    PartGravity* body = RocketManagement::FocusedBody();
    engine::Transform* pivot = CameraPivot();
    engine::Transform* camera = Camera();
    engine::Camera* lens = camera ? camera->gameObject().GetComponent<engine::Camera>() : nullptr;
    // The camera comes back to where it stood in normal flight.
    if (previous == ControlModes::Normal && cm != ControlModes::Normal && camera) normalCameraPosition_ = camera->localPosition();
    // Puts the camera on the pivot's origin, and with it the sibling that follows it, if there is
    // one.
    auto zeroCamera = [camera] {
        if (!camera) return;
        camera->setLocalPosition(Vector3::zero());
        engine::Transform* parent = camera->parent();
        const int next = camera->GetSiblingIndex() + 1;
        if (parent && next < parent->childCount()) parent->GetChild(next).setLocalPosition(Vector3::zero());
    };
    if (cm == ControlModes::RCS) {
        if (body && body->mainDockingPort.get()) {
            engine::Transform& port = *body->mainDockingPort;
            body->CenterObject(port);
            // Sets the view to look out along the port's up axis. FollowControlMode then turns the
            // vehicle by this pivot, so the pivot has to be lined up first.
            if (pivot) pivot->setRotation(engine::Quaternion::LookRotation(port.up(), port.forward()));
        }
        // With the camera at the pivot, things very close to it must still be drawn; normal mode
        // sets the distance back to 0.3.
        if (lens) lens->nearClipPlane = 0.01f;
        zeroCamera();
        if (body && body->rb.get()) body->rb->setCenterOfMass(Vector3::zero());
        // Needed here because the FindNextStage call above may just have shown the panel.
        Show(StageUI, false);
    } else if (cm == ControlModes::Driving) {
        zeroCamera();
    } else {
        if (lens) lens->nearClipPlane = 0.3f;
        // Restores the position only when coming from another mode and only if one was saved, so
        // starting in normal mode leaves the camera alone.
        if (camera && previous != ControlModes::Normal && normalCameraPosition_) camera->setLocalPosition(*normalCameraPosition_);
        if (body && vehicle) {
            // Docking had centred the vehicle on its port, so it is centred on the main part
            // again; driving never moved the centre.
            if (previous == ControlModes::RCS && body->mainPart.get()) body->CenterObject(*body->mainPart);
            body->AdjustPosition();
            body->CenterOfMass();
        }
        FindNextStage();
    }
}

void RocketController::FindAvailableCameras() {
    // Lists direct children with an exact name match, in child order, which is the order
    // SwitchCameras steps through.
    availableCameras.clear();
    if (const GameObject* vehicle = RocketManagement::RocketFocused.get())
        for (engine::Transform* child : vehicle->transform().children())
            if (IsCameraPartName(child->gameObject().name())) availableCameras.emplace_back(&child->gameObject());
    Show(CameraButton, !availableCameras.empty());
}

void RocketController::SwitchCameras() {
    const int count = static_cast<int>(availableCameras.size());
    ++cameraInt;
    // The index runs from 0 to the count, the last place standing for normal flight: with two
    // cameras it goes 0, 1, 2 for normal, then 0 again.
    if (cameraInt > count) cameraInt = 0;
    PartGravity* body = RocketManagement::FocusedBody();
    if (cameraInt < count) {
        GameObject* part = availableCameras[static_cast<size_t>(cameraInt)].get();
        // A listed part may be gone by now. The index has already moved on, so the next press
        // tries the next one.
        if (!part || !body) return;
        // Tested before the name, because the listed parts were chosen by that name and the other
        // order would never reach docking.
        if (HasFreeDockingPort(*part)) {
            body->mainDockingPort = &part->transform();
            ChangeToControlMode(ControlModes::RCS);
        } else if (IsCameraPartName(part->name())) {
            body->mainDrivingPart = &part->transform();
            ChangeToControlMode(ControlModes::Driving);
        }
    } else {
        ChangeToControlMode(ControlModes::Normal);
    }
}

// --- view ------------------------------------------------------------------------------------

void RocketController::ChangeViewMode() {
    ViewMode = ViewMode == ViewModes::Map ? ViewModes::Rocket : ViewModes::Map;
    const bool map = ViewMode == ViewModes::Map;
    // Only the camera object is switched off, not the pivot above it, so Camera still finds it
    // when the view changes back.
    if (engine::Transform* camera = Camera()) camera->gameObject().SetActive(!map);
    // Hidden objects too: the map's are hidden while the rocket view is on.
    for (const auto& object : world().objects())
        for (const char* name : {"MapPlanets", "Orvanta_OrbitalUIElements", "SpacecraftSearch"})
            if (object->name() == name && !object->isBeingDestroyed()) object->SetActive(map);
}

// --- staging ---------------------------------------------------------------------------------

void RocketController::FindNextStage() {
    // Emptied first, so without a vehicle there is no stage and the panel is hidden below.
    stageParts.clear();
    if (const GameObject* vehicle = RocketManagement::RocketFocused.get())
        for (GameObject* part : NextStageParts(*vehicle)) stageParts.emplace_back(part);
    GameObject* ui = StageUI.get();
    // The list is already filled here, so staging by the gamepad button works without a panel.
    if (!ui) return;
    // One icon stands for the whole stage, taken from its last part, and the text beside it gives
    // the number, such as 3x.
    if (ui->transform().childCount() > 0 && !stageParts.empty())
        if (auto* icon = ui->transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>())
            icon->setSprite(StageIcon(*stageParts.back()));
    if (ui->transform().childCount() > 1)
        if (auto* count = ui->transform().GetChild(1).gameObject().GetComponent<engine::ui::Text>())
            count->setText(std::to_string(stageParts.size()) + "x");
    Show(StageUI, !stageParts.empty());
}

const engine::Sprite& RocketController::StageIcon(const GameObject& part) {
    const std::string& name = part.name();
    if (partsList) {
        // A negative index turns into a huge number in the cast, so the one range check below
        // covers a name that was not found as well.
        const auto index = static_cast<size_t>(partsList->IndexOf(name));
        if (index < partsList->PartsSprites.size() && partsList->PartsSprites[index].texture)
            return partsList->PartsSprites[index];
    }
    // Parts without a listed picture get one made from the part itself, kept by name so that it is
    // made only once.
    auto found = stageIcons_.find(name);
    if (found == stageIcons_.end()) found = stageIcons_.emplace(name, MakePartIcon(part)).first;
    return found->second;
}

void RocketController::StageRocket() {
    if (stageParts.empty()) return;
    Input::HapticPulse();
    const GameObject* vehicle = RocketManagement::RocketFocused.get();
    for (const engine::Ref<GameObject>& member : stageParts) {
        GameObject* part = member.get();
        // The parent is checked at its turn, since a part may have left the vehicle after the list
        // was made, for instance through an earlier member of the same stage.
        if (!part || !vehicle || part->transform().parent() != &vehicle->transform()) continue;
        if (Part* p = part->GetComponent<Part>()) p->AdvanceState();
    }
    // The states have just advanced, so the next press must work on a new list.
    FindNextStage();
}

// --- targets ---------------------------------------------------------------------------------

void RocketController::SetDockingTarget(int32_t id, const std::string& name) {
    // Ids from kNoTarget up mean no target or a spacecraft, and the values below it a planet,
    // which is known by its name alone.
    if (id >= kNoTarget) {
        CallScene::GenerateFadeText(id == kNoTarget ? "fadetext.dockingunset" : "fadetext.dockingset");
        DockingToID = id;
        DockingToName = name;
        return;
    }
    // Choosing the planet that is already the target clears it.
    if (DockingToID == kPlanetTarget && DockingToName == name) {
        CallScene::GenerateFadeText("fadetext.planettargetunset");
        SilentUnsetDockingTarget();
        return;
    }
    CallScene::GenerateFadeText("fadetext.planettargetset");
    DockingToID = kPlanetTarget;
    DockingToName = name;
}

void RocketController::UnsetDockingTarget() {
    // The text depends on the kind of target, so it must be chosen before the id is reset.
    CallScene::GenerateFadeText(DockingToID < kNoTarget ? "fadetext.planettargetunset" : "fadetext.dockingunset");
    SilentUnsetDockingTarget();
}

void RocketController::SilentUnsetDockingTarget() {
    DockingToID = kNoTarget;
    DockingToName.clear();
}

void RocketController::UnsetTarget(bool withMessage) {
    if (withMessage) UnsetDockingTarget();
    else SilentUnsetDockingTarget();
}

std::string RocketController::TargetLabelText() {
    // A planet's name becomes part of a translation key, while a spacecraft's name is shown as it
    // is.
    if (DockingToID == kPlanetTarget) return TranslationManager::Text("planets." + DockingToName + ".displayname");
    if (DockingToID >= 0) return DockingToName;
    return {};
}

void RocketController::ShowTarget() {
    if (GameObject* panel = DockingUI.get()) {
        Show(DockingUI, DockingToID != kNoTarget);
        if (panel->transform().childCount() > 0)
            if (auto* name = panel->transform().GetChild(0).gameObject().GetComponent<engine::ui::Text>())
                name->setText(TargetLabelText());
    }
    // Only a planet target hides this control; it stays on when there is no target.
    Show(SpacecraftTargetControl, DockingToID != kPlanetTarget);
}

void RocketController::SwitchToTargetRocket() {
    // Planets and the empty target have negative ids, and there is no vehicle to switch to.
    if (DockingToID < 0) return;
    if (const GameObject* spacecrafts = world().Find(kSpacecraftsName))
        for (engine::Transform* child : spacecrafts->transform().children())
            if (const PartGravity* body = child->gameObject().GetComponent<PartGravity>(); body && body->id == DockingToID) {
                // The target is in this scene, so moving the focus is enough. The lists are
                // rebuilt at once, so they do not describe the old vehicle until the next Update.
                RocketManagement::RocketFocused = &child->gameObject();
                FindAvailableCameras();
                FindNextStage();
                return;
            }
    // The target is not in the scene: the world is saved with its id first, because loading the
    // scene afterwards replaces what is here.
    if (GameObject* managerObject = world().Find("WorldManager"))
        if (WorldManager* manager = managerObject->GetComponent<WorldManager>()) manager->SaveWorld(DockingToID);
    CallScene::SimpleLoad("Launch");
}

}  // namespace orvanta
