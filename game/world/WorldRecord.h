#pragma once
// The persistent world as "Worlds/<name>/World.info" holds it: every spacecraft launched and not
// lost, the phase of every planet, the mission and the choice behind the last launch. Keys in
// declaration order; a missing key keeps the default below.
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/SpaceCraftRecord.h"

namespace orvanta {

// The phase of one planet on its orbit.
struct PlanetData {
    std::string planet_name;        // the planet object's name
    double EccentricAnomaly = 0.0;  // rad, on the planet's own orbit

    template <class V>
    void Fields(V& v) {
        v("planet_name", planet_name);
        v("EccentricAnomaly", EccentricAnomaly);
    }
};

struct World {
    std::string name = "DefaultWorld";      // also the world's folder under Worlds/
    int32_t rocket_focused_id = 0;          // the spacecraft the flight scene opens on; -1: none
    std::string lastGeneratedRocketName;    // design of the last launch ("Persistent": the working copy)
    std::string lastGeneratedRocketLaunchLocation;  // its launch site; empty: keep the current one
    bool lastGeneratedRocketIsPersistent = false;   // the last launch used the working copy
    int32_t missionInt = 0;                 // the mission the player is on, from 0
    std::vector<SpaceCrafts> spacecrafts;
    std::vector<PlanetData> planets;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("rocket_focused_id", rocket_focused_id);
        v("lastGeneratedRocketName", lastGeneratedRocketName);
        v("lastGeneratedRocketLaunchLocation", lastGeneratedRocketLaunchLocation);
        v("lastGeneratedRocketIsPersistent", lastGeneratedRocketIsPersistent);
        v("missionInt", missionInt);
        v("spacecrafts", spacecrafts);
        v("planets", planets);
    }
};

}  // namespace orvanta
