#pragma once
// The flight controller on "Spacecrafts": the player's controls in flight. Its process-wide
// values (modes, target, throttle, the frame's commands) are RocketControllerState's, which the
// vehicle's parts in the flight layer read.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/flight/ControlState.h"

namespace orvanta {

class RocketController : public engine::Component, public RocketControllerState {
public:
    // Clears the target, telling the player "fadetext.dockingunset" when asked to.
    static void UnsetTarget(bool withMessage);
    // Makes a spacecraft (its id) or a planet (kPlanetTarget and the planet's name) the target.
    static void SetDockingTarget(int32_t id, const std::string& name);
};

}  // namespace orvanta
