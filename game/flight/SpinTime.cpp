/*
 * Turns its object by scaled frame time: speed 10 at factor 3 gives 3 degrees in 0.1 s.
 */
#include "game/flight/SpinTime.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flight/RocketManagement.h"

namespace orvanta {

void SpinTime::Update() {
    transform().Rotate(axis, speed * engine::Time::deltaTime() * RocketManagement::SimulationTime);
}

}  // namespace orvanta
