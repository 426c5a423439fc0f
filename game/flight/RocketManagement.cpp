#include "game/flight/RocketManagement.h"

namespace orvanta {

float RocketManagement::SimulationTime = 0.0f;
engine::Ref<engine::GameObject> RocketManagement::RocketFocused;
engine::Ref<engine::GameObject> RocketManagement::NearestPlanet;
bool RocketManagement::sunVisibility = true;

}  // namespace orvanta
