#pragma once
// The game's mission sequence: each mission is the list of accomplishment tags a flight must have
// collected when the player ends it. Mission number N (as the player sees it, from 1) is entry
// N - 1. Tags: "reach_space", "stable_orbit", "land_" + a body's name, "dock".
// Names and descriptions are in the translation table as "mission<N>.name" and
// "mission<N>.description".
#include <string>
#include <vector>

namespace orvanta {

struct MissionData {
    std::vector<std::string> accomplishments;  // every tag required; empty requires nothing
    std::string tutorial;                      // a page that explains the manoeuvre, or empty
};

struct Missions {
    std::vector<MissionData> missions;
};

// The seven missions, from the first hop into space to a landing on another planet.
const Missions& GameMissions();

}  // namespace orvanta
