#pragma once
// The game's solar system: the table of bodies, the planet catalogue built from it (with the launch
// sites), and the scene objects of the flight scene's universe.
#include <string_view>
#include <vector>

#include "game/orbits/OrvantaPlanets.h"
#include "game/orbits/SolarSystemBuilder.h"

namespace engine {
class World;
}

namespace orvanta {

// Map metres per metre of the map view.
inline constexpr float kMapScaleFactor = 1e-6f;

// The bodies, root first, each planet before its moons.
const std::vector<BodyDefinition>& SolarSystemBodies();

// One record per body in table order, with its launch sites; lives for the whole run.
const OrvantaPlanets& SolarSystemCatalogue();

// The time the body takes to turn once about its axis (s of simulated time; negative: it turns
// backwards), 0 for a body not in the table.
double BodyDayLength(std::string_view name);

// The universe, miniatures and map markers of the game's solar system.
SolarSystemObjects BuildGameSolarSystem(engine::World& world);

}  // namespace orvanta
