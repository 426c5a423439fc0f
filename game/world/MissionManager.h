#pragma once
// The mission the player is on, and the judging of a flight against it. The index is part of the
// world (World.info's `missionInt`); the missions are the game's table (game/content/Missions.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "game/content/Missions.h"

namespace orvanta {

class MissionManager : public engine::Component {
public:
    // Index, counted from 0, of the current mission; the world file's `missionInt`.
    static inline int32_t missionInt = 0;

    // The mission list (the game's own unless a scene gives another).
    const Missions* m = &GameMissions();

    // The flight is judged when the player ends it: every tag the current mission asks for must be
    // in the vehicle's list, spelt exactly (letter case counts). Fulfilled: the mission moves on
    // and the new index is returned. -1: a tag is missing, nothing changes. -2: no mission left.
    int UpdateMissionStatus(const std::vector<std::string>& accomplishments);

    // The same against the given list, for a scene without a mission manager.
    static int UpdateMissionStatus(const Missions& missions, const std::vector<std::string>& accomplishments);

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(missionInt);
};

}  // namespace orvanta
