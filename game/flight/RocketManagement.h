#pragma once
// The flight driver: the component on "Spacecrafts" that moves every live vehicle through time.
// Its process-wide state lives in static fields that many parts of the game read.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace orvanta {

class RocketManagement : public engine::Component {
public:
    // Simulated seconds per real second in force; 0 while the game is paused.
    static float SimulationTime;
    // The root object of the vehicle under the player's control.
    static engine::Ref<engine::GameObject> RocketFocused;
    // The body whose sphere of influence the focused vehicle is in; vehicle positions are relative
    // to its centre.
    static engine::Ref<engine::GameObject> NearestPlanet;
    // The sun is not hidden behind a planet as seen from the camera (solar heating only then).
    static bool sunVisibility;
};

}  // namespace orvanta
