/*
 * Checks a flight's tags against the current mission and advances the shared index when none is
 * missing.
 */
#include "game/world/MissionManager.h"

#include <algorithm>

namespace orvanta {

int MissionManager::UpdateMissionStatus(const std::vector<std::string>& accomplishments) {
    return UpdateMissionStatus(m ? *m : GameMissions(), accomplishments);
}

int MissionManager::UpdateMissionStatus(const Missions& missions, const std::vector<std::string>& accomplishments) {
    if (missionInt < 0 || static_cast<size_t>(missionInt) >= missions.missions.size()) return -2;
    for (const std::string& required : missions.missions[static_cast<size_t>(missionInt)].accomplishments)
        if (std::find(accomplishments.begin(), accomplishments.end(), required) == accomplishments.end()) return -1;
    // Finishing the last of seven missions returns 7, and the next call then gives -2.
    return ++missionInt;
}

}  // namespace orvanta
