#pragma once
// What the flight controller commands and the vehicle's parts obey, held process-wide: there is
// one controller in a flight, its choices (view, control and pointing mode, target, throttle)
// outlive a reload of the flight scene, and the parts of the flight layer (engines, command parts,
// thrusters, wheels) read them here without knowing the controller itself. RocketController
// (game/control) derives from this class, so every field is also RocketController::Field; it
// writes the per-frame commands in its update and puts them back to rest when a flight scene
// starts.
#include <cstdint>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace orvanta {

class RocketControllerState {
public:
    enum class ViewModes { Rocket = 0, Map = 1 };
    enum class ControlModes { Normal = 0, RCS = 1, Driving = 2 };
    // Maneuver holds the direction of what is left of the planned burn (ManeuverPlan::Remaining).
    enum class PointingModes { Off = 0, Prograde = 1, Retrograde = 2, Autopilot = 3, Planar = 4, Maneuver = 5 };

    // Kept for the life of the process.
    static inline ViewModes ViewMode = ViewModes::Rocket;
    // In RCS (docking control) the focused vehicle's part colliders are off and its centre of
    // mass stays where it is.
    static inline ControlModes ControlMode = ControlModes::Normal;
    static inline PointingModes PointingMode = PointingModes::Off;
    static inline bool PreferPlanarPointing = true;
    // The target: a spacecraft id (0 or more), kNoTarget, or kPlanetTarget with the planet
    // object's name in DockingToName.
    static constexpr int32_t kNoTarget = -1;
    static constexpr int32_t kPlanetTarget = -2;
    static inline int32_t DockingToID = kNoTarget;
    static inline std::string DockingToName;
    // The body whose sphere of influence the predicted trajectory enters next, or the parent it
    // escapes to; empty when there is none (set by the map, cleared by the telemetry).
    static inline std::string intersectionPlanetName;

    // The throttle control's setting, 0 to 100 (the world records keep it), its switch, and the
    // power the engines follow, 0 to 10: the setting over 10 while the switch is on.
    static inline float ThrottleSetting = 0.0f;
    static inline bool ThrottleOn = true;
    static inline float ThrottlePower = 0.0f;
    static void SetThrottle(float setting, bool on) {
        ThrottleSetting = setting;
        ThrottleOn = on;
        ThrottlePower = on ? setting / 10.0f : 0.0f;
    }

    // The commands of this frame, at rest when nothing is pressed.
    static inline engine::Vector3 MovingDir;             // world-space translation wanted of the thrusters
    static inline engine::Vector2 JoystickGyro;          // pitch (y) and roll (x) of the joystick, -1 to 1
    static inline float YawGyro = 0.0f;                  // -1, 0 or +1
    static inline float RocketMoveUpDown = 0.0f;         // docking mode forward/backward: -1, 0 or +1
    static inline engine::Vector3 PointingRocketDirection;  // where the pointing modes steer the vehicle's bottom
    static inline engine::Vector3 TorqueReferenceVector;    // the joystick's rotation reference for the gimbals
    static inline float angle = 0.0f;                    // planar heading, radians in (-pi, pi]

    static bool TargetIsSpacecraft() { return DockingToID >= 0; }

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(
        ViewMode, ControlMode, PointingMode, PreferPlanarPointing, DockingToID, DockingToName, intersectionPlanetName,
        ThrottleSetting, ThrottleOn, ThrottlePower, MovingDir, JoystickGyro, YawGyro, RocketMoveUpDown,
        PointingRocketDirection, TorqueReferenceVector, angle);
};

}  // namespace orvanta
