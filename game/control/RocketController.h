#pragma once
// The flight controller on "Spacecrafts": the player's controls in flight. Its process-wide
// values (modes, target, throttle, the frame's commands) are RocketControllerState's, which the
// vehicle's parts in the flight layer read; this component writes them from the keyboard, a game
// controller and the flight interface, fires the stages and chooses the target.
//
// Keyboard: Q and E yaw (or turn the planar heading), left Shift raises and left Ctrl lowers the
// throttle while held, Z full throttle, X none. Game controller: the left stick is the joystick
// (the "Horizontal" and "Vertical" axes), the shoulder buttons (4 and 5) yaw like Q and E, the
// right stick up and down moves the throttle, button 0 fires the next stage.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"
#include "game/flight/ControlState.h"

namespace engine {
class GameObject;
class Material;
class Transform;
namespace ui {
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace orvanta {

class PartGravity;
class PartsList;

// The on-screen yaw buttons' command, -1, 0 or +1.
class RocketGiro {
public:
    static inline int yaw = 0;
    static void SetYaw(int i) { yaw = i; }

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(yaw);
};

// The on-screen joystick: a handle dragged within 128 pixels of its centre, springing back when
// let go. Torque is the handle's offset over 128, or the "Horizontal"/"Vertical" axes (arrows,
// WASD, a controller's left stick), or the mean of both when both are in use.
class HandleInput : public engine::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IPointerUpHandler {
public:
    static constexpr float kRadius = 128.0f;  // pixels
    engine::Ref<engine::Transform> HandleTransform;
    engine::Vector2 Torque;

    void Update() override;
    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnDrag(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;

private:
    void MoveHandle(const engine::Vector2& screen);
};

class RocketController;

// A docking-mode translation button: md 0 moves forward, 1 backward, while held.
class MoveButton : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    int md = 0;
    engine::Ref<RocketController> rc;
    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
};

// A camera roll button: rotationDirection 0 turns the docking camera (the rotate-camera control
// on the pivot of "Target") clockwise, 1 counter-clockwise, while held. In docking mode the
// vehicle follows the camera, so this rolls it; the docking camera turns in docking mode only.
class RotateButton : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    int rotationDirection = 0;
    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
};

class RocketController : public engine::Component, public RocketControllerState {
public:
    // The controls of the flight interface (any may be missing; the commands work without them).
    engine::Ref<engine::ui::Slider> Throttle;        // 0 to 100
    engine::Ref<engine::ui::Toggle> ThrottleOnOff;   // the throttle's master switch
    engine::Ref<HandleInput> RocketJoystick;
    engine::Ref<engine::GameObject> ThrottleUI;      // the throttle slider and switch together
    engine::Ref<engine::ui::Text> ThrottleText;      // the setting in per cent
    engine::Ref<engine::GameObject> ProgradeButton, RetrogradeButton, AutopilotButton, PlanarButton;
    // Points along the planned burn; shown while a node exists, child 0 lit while in force.
    engine::Ref<engine::GameObject> ManeuverButton;
    engine::Ref<engine::GameObject> PlanarReadout;   // the planar heading; its text on it
    engine::Ref<engine::ui::Text> PlanarReadoutText;
    engine::Ref<engine::GameObject> YawButtons;      // the two yaw buttons
    engine::Ref<engine::GameObject> RotateRight, RotateLeft;
    engine::Ref<engine::GameObject> StageUI;         // the stage button: child 0 its icon, child 1 its count
    engine::Ref<engine::GameObject> MoveUpButton, MoveDownButton;
    engine::Ref<engine::GameObject> CameraButton;
    engine::Ref<engine::GameObject> BackToNormalButton;
    engine::Ref<engine::GameObject> DockingPointer;  // shown in docking mode
    // The pointing arrow at the vehicle's centre of mass, looking along PointingRocketDirection: child 0 the arrow,
    // shown in every pointing mode but Off in the mode's colour, child 1 the level-flight ring,
    // shown in planar pointing.
    engine::Ref<engine::GameObject> PointingArrow;
    std::shared_ptr<engine::Material> totalBlue, totalRed, totalGreen, totalOrange, totalCyan;
    // The rotation guides round the vehicle, at its centre of mass, in its turn and at a twentieth of its height
    // (in normal control, at the normal rate of time): RollGuide for the joystick's x, PitchGuide
    // for its y, the two yaw guides for the yaw command, each mirrored by its local x scale.
    engine::Ref<engine::GameObject> RotationGuides, RollGuide, PitchGuide, YawGuideLeft, YawGuideRight;
    engine::Ref<engine::GameObject> DockingUI;       // the target panel: child 0 the target's name
    engine::Ref<engine::GameObject> SpacecraftTargetControl;  // serves spacecraft targets only
    engine::Ref<engine::ui::Text> ControlModeLabel;  // names the control mode in force
    std::shared_ptr<const PartsList> partsList;      // the stage button's icons

    std::vector<engine::Ref<engine::GameObject>> stageParts;
    std::vector<engine::Ref<engine::GameObject>> availableCameras;
    int cameraInt = -1;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Pointing modes.
    void PointRocket(int direction);
    // The Maneuver pointing mode on, or off when it is on (nothing without a node).
    void PointManeuver();
    // Below this much left to burn (m/s) the Maneuver mode keeps the direction it held: what is
    // left of a burn just finished turns about at random.
    static constexpr float kManeuverHoldBelow = 0.5f;
    void SwitchAutopilot();
    void SwitchPlanar();
    void UpdatePointingMode(PointingModes p);
    void AddAngle(float mult);
    // Control modes.
    void SwitchControlMode();
    void SwitchToNormalControlMode() { ChangeToControlMode(ControlModes::Normal); }
    void ChangeToControlMode(ControlModes cm);
    void SwitchCameras();
    void FindAvailableCameras();
    void StartMovingUp() { RocketMoveUpDown = 1.0f; }
    void StartMovingDown() { RocketMoveUpDown = -1.0f; }
    void StopMoving() { RocketMoveUpDown = 0.0f; }
    // The rocket view and the map: the map's objects, when the scene has them, are shown or hidden.
    void ChangeViewMode();
    // Staging.
    void FindNextStage();
    void StageRocket();
    // Targets.
    static void SetDockingTarget(int32_t id, const std::string& name);
    static void UnsetDockingTarget();
    static void SilentUnsetDockingTarget();
    // For the layers below: UnsetDockingTarget, or SilentUnsetDockingTarget without the message.
    static void UnsetTarget(bool withMessage);
    // What the target label shows: the spacecraft's name, or the planet's translated name.
    static std::string TargetLabelText();
    void SwitchToTargetRocket();

    // The planar heading as shown: degrees, whole, followed by a degree sign.
    static std::string HeadingText(float radians);
    // angle wrapped once into (-pi, pi].
    static float WrapAngle(float radians);

private:
    void ShowControls(bool withVehicle);
    void PointingDirection(const PartGravity& body);
    void SteeringInput();
    void FollowControlMode(engine::GameObject& vehicle, PartGravity& body);
    void KeyboardThrottle();
    void ShowPointingArrow(const engine::GameObject* vehicle, const PartGravity* body);
    void AimPointingArrow();
    void ShowRotationGuides(const engine::GameObject* vehicle, const PartGravity* body);
    void ShowTarget();
    engine::Transform* CameraPivot() const;
    engine::Transform* Camera() const;

    // The stage button's icon of a part kind whose catalogue entry has none, drawn once.
    const engine::Sprite& StageIcon(const engine::GameObject& part);

    std::map<std::string, engine::Sprite> stageIcons_;
    std::optional<engine::Vector3> normalCameraPosition_;  // the camera's local position in normal flight
    engine::Ref<engine::GameObject> watchedVehicle_;
    int watchedPartCount_ = -1;
};

}  // namespace orvanta
