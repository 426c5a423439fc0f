#pragma once
// The flight controller on "Spacecrafts": the player's controls in flight and their process-wide
// state. The fields here are the ones the flight driver, the vehicle bodies and the background
// spacecraft read (through RocketManagement::controlHooks, wired in game/scenes).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

namespace orvanta {

class RocketController : public engine::Component {
public:
    enum class ControlModes { Normal = 0, RCS = 1, Driving = 2 };

    // The current control mode; in RCS (docking control) the focused vehicle's part colliders are
    // switched off and its centre of mass stays where it is.
    static inline ControlModes ControlMode = ControlModes::Normal;
    // The throttle control's setting, 0 to 100 (set from the world record when a flight loads),
    // and the throttle switch.
    static inline float ThrottleSetting = 0.0f;
    static inline bool ThrottleOn = true;
    // The spacecraft targeted for docking (its id, 0 for none) and its name.
    static inline int32_t DockingToID = 0;
    static inline std::string DockingToName;
    // The body the focused vehicle's predicted path meets, found by the map view (empty for none).
    static inline std::string intersectionPlanetName;

    // The power the focused vehicle's engines follow: the setting over 10 while the switch is on.
    static float ThrottlePower() { return ThrottleOn ? ThrottleSetting / 10.0f : 0.0f; }
    // Clears the target, telling the player "fadetext.dockingunset" when asked to.
    static void UnsetTarget(bool withMessage);

private:
    static inline const bool processStateTracked_ =
        engine::ProcessState::Track(ControlMode, ThrottleSetting, ThrottleOn, DockingToID, DockingToName,
                                    intersectionPlanetName);
};

}  // namespace orvanta
