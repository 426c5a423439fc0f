#pragma once
// The launch sites of the planet catalogue. "Alcantara" on Earth is where a new player starts.
#include <string>
#include <vector>

#include "game/orbits/OrvantaPlanets.h"

namespace orvanta {

inline constexpr const char* kDefaultLaunchSite = "Alcantara";

// A site as the table gives it: where it stands and which way its vehicles face.
struct LaunchSiteDefinition {
    const char* name;
    const char* planet;
    double latitude;   // deg, north positive
    double longitude;  // deg, growing towards the east
    double heading;    // deg from north towards the east: the way a vehicle's forward axis faces
};

const std::vector<LaunchSiteDefinition>& LaunchSiteTable();

// The sites as catalogue records: on the solid surface (the body's radius), with the forward
// direction along the local horizontal.
std::vector<LaunchLocation> GameLaunchSites();

}  // namespace orvanta
