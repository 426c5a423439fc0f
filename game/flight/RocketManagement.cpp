#include "game/flight/RocketManagement.h"

#include "engine/core/ProcessState.h"

namespace orvanta {

float RocketManagement::SimulationTime = 0.0f;
engine::Ref<engine::GameObject> RocketManagement::RocketFocused;
engine::Ref<engine::GameObject> RocketManagement::NearestPlanet;
bool RocketManagement::sunVisibility = true;

namespace {
const bool processStateTracked = engine::ProcessState::Track(RocketManagement::SimulationTime,
                                                             RocketManagement::RocketFocused,
                                                             RocketManagement::NearestPlanet);
}  // namespace

}  // namespace orvanta
