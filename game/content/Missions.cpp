#include "game/content/Missions.h"

namespace orvanta {

const Missions& GameMissions() {
    // Each mission asks for what the one before taught, plus one new skill.
    static const Missions missions{{
        // 1: leave the atmosphere once.
        {{"reach_space"}, "https://en.wikipedia.org/wiki/K%C3%A1rm%C3%A1n_line"},
        // 2: go fast enough sideways to stay up.
        {{"reach_space", "stable_orbit"}, "https://en.wikipedia.org/wiki/Orbit"},
        // 3: come back down on Earth with the same vehicle.
        {{"reach_space", "land_Earth"}, "https://en.wikipedia.org/wiki/Atmospheric_entry"},
        // 4: the first other world.
        {{"stable_orbit", "land_Moon"}, "https://en.wikipedia.org/wiki/Trans-lunar_injection"},
        // 5: meet another spacecraft in orbit and join it.
        {{"stable_orbit", "dock"}, "https://en.wikipedia.org/wiki/Space_rendezvous"},
        // 6: an interplanetary transfer, then a descent through a thick atmosphere.
        {{"land_Venus"}, "https://en.wikipedia.org/wiki/Hohmann_transfer_orbit"},
        // 7: the red planet.
        {{"land_Mars"}, "https://en.wikipedia.org/wiki/Mars_landing"},
    }};
    return missions;
}

}  // namespace orvanta
