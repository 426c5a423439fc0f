/*
 * Turns a fixed table of sites, given in degrees, into launch locations in the scene's frame.
 * GameLaunchSites looks up each site's planet among the solar system's bodies, then derives the
 * position from latitude, longitude and the body's radius, and the facing from the heading.
 */
#include "game/content/LaunchSites.h"

#include <cmath>
#include <numbers>

#include "engine/math/DoubleVector.h"
#include "engine/platform/Log.h"
#include "game/content/SolarSystem.h"
#include "game/orbits/SolarSystemBuilder.h"

namespace orvanta {

const std::vector<LaunchSiteDefinition>& LaunchSiteTable() {
    static const std::vector<LaunchSiteDefinition> sites = {
        // name               planet   latitude  longitude  heading
        {"Alcantara",         "Earth",  -2.373,   -44.396,   90.0},
        {"Kourou",            "Earth",   5.236,   -52.769,   90.0},
        {"Baikonur",          "Earth",  45.965,    63.305,   90.0},
        {"Tanegashima",       "Earth",  30.400,   130.970,   90.0},
        {"Tranquility Base",  "Moon",    0.674,    23.473,   0.0},
        {"Jezero",            "Mars",   18.380,    77.580,   90.0},
    };
    return sites;
}

std::vector<LaunchLocation> GameLaunchSites() {
    constexpr double kDegrees = std::numbers::pi / 180.0;
    std::vector<LaunchLocation> out;
    for (const LaunchSiteDefinition& site : LaunchSiteTable()) {
        const BodyDefinition* body = FindDefinition(SolarSystemBodies(), site.planet);
        if (!body) {
            // An unknown planet costs only its own site; the others are still returned, so the
            // result can be shorter than the table.
            engine::Log::Warning(std::string("Launch sites: \"") + site.name + "\" stands on \"" + site.planet +
                                 "\", which is not in the solar system; the site is left out");
            continue;
        }
        const double lat = site.latitude * kDegrees;
        const double lon = site.longitude * kDegrees;
        const double heading = site.heading * kDegrees;
        // Scene frame, y up: longitude turns from +x towards +z.
        const engine::DoubleVector3 up(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        // At latitude 0 and longitude 0, up is (1, 0, 0), north (0, 1, 0) and east (0, 0, 1). The
        // three are unit vectors at right angles, so forward below has length 1 and no vertical
        // part.
        const engine::DoubleVector3 north(-std::sin(lat) * std::cos(lon), std::cos(lat), -std::sin(lat) * std::sin(lon));
        const engine::DoubleVector3 east(-std::sin(lon), 0.0, std::cos(lon));
        LaunchLocation location;
        location.name = site.name;
        location.planet_name = site.planet;
        location.position = up * body->radius;
        // Up to rounding, heading 0 gives north and 90 gives east; 45 would give about 0.707 of
        // each.
        location.forward = (north * std::cos(heading) + east * std::sin(heading)).toVector3();
        out.push_back(std::move(location));
    }
    return out;
}

}  // namespace orvanta
