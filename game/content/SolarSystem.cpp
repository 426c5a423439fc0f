#include "game/content/SolarSystem.h"

#include <cmath>

#include "engine/math/Color.h"
#include "game/content/LaunchSites.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {

// Scale of the game's solar system. Every radius and every orbit is a tenth of the real one; the
// surface gravities are the real ones, so each mass is g R^2 / G (a hundredth of the real mass) and
// every sphere of influence a tenth of the real one. On Earth (radius 637.1 km, g 9.81 m/s^2) a low
// orbit at 80 km goes at 2.36 km/s and takes 32 minutes; with the losses of the climb through the
// air, reaching it takes about 3.2 km/s. A transfer from there to the Moon (38,440 km away) takes
// 1.6 days, about 14 seconds of real time at the highest time warp. A year lasts 115.5 days.
//
// The few small bodies are made playable rather than true to scale: Phobos and Deimos are larger and
// much denser than a tenth of the real moons would be, so that their spheres of influence reach a
// few radii beyond their surfaces.
//
// Atmospheres: the density falls with the square of the depth below the top (sea level 1, top 0).
// Parachutes open below 3 km on Earth and Venus and below 6 km on Mars, where the air is still at
// 77 % (Earth), 86 % (Venus) and 44 % (Mars) of its sea-level density, and never above 15 km, well
// below each of those tops.
//
// Earth's sea level lies 100 m below its solid sphere until the terrain raises continents and
// carves basins, so the launch sites stand on dry land.
//
// Angles in degrees; the orbits are around the parent, in the plane of Earth's orbit. The starting
// anomalies place the bodies of a new world; the anomaly decreases as a body moves on.
const std::vector<BodyDefinition>& SolarSystemBodies() {
    static const std::vector<BodyDefinition> bodies = {
        // name      orbiting   radius m   ocean m    g m/s^2 atmosphere m  rho kg/m^3  colour
        //   a m          e       i deg   node deg  periapsis deg  anomaly deg
        {"the Sun",  "",        6.96e7,    6.96e7,    274.0,  0.0,          0.0,        {1.00f, 0.88f, 0.55f, 1.0f},
            0.0,         0.0,    0.0,    0.0,      0.0,          0.0},
        {"Mercury",  "the Sun", 243970.0,  243970.0,  3.70,   0.0,          0.0,        {0.62f, 0.58f, 0.54f, 1.0f},
            5.791e9,     0.2056, 7.00,   48.33,    29.12,        210.0},
        {"Venus",    "the Sun", 605180.0,  605180.0,  8.87,   40000.0,      6.0,        {0.93f, 0.80f, 0.52f, 1.0f},
            1.0821e10,   0.0068, 3.39,   76.68,    54.88,        95.0},
        {"Earth",    "the Sun", 637100.0,  637000.0,  9.81,   25000.0,      1.2,        {0.22f, 0.48f, 0.92f, 1.0f},
            1.496e10,    0.0167, 0.0,    0.0,      102.94,       0.0},
        {"Moon",     "Earth",   173740.0,  173740.0,  1.62,   0.0,          0.0,        {0.72f, 0.72f, 0.70f, 1.0f},
            3.844e7,     0.0549, 5.145,  125.08,   318.15,       40.0},
        {"Mars",     "the Sun", 338950.0,  338950.0,  3.72,   18000.0,      0.25,       {0.82f, 0.38f, 0.20f, 1.0f},
            2.2794e10,   0.0934, 1.85,   49.56,    286.50,       300.0},
        {"Phobos",   "Mars",    2500.0,    2500.0,    0.30,   0.0,          0.0,        {0.50f, 0.45f, 0.40f, 1.0f},
            9.40e5,      0.0151, 1.08,   16.95,    150.25,       70.0},
        {"Deimos",   "Mars",    1500.0,    1500.0,    0.15,   0.0,          0.0,        {0.64f, 0.58f, 0.50f, 1.0f},
            2.346e6,     0.0003, 1.79,   47.65,    260.73,       250.0},
        {"Jupiter",  "the Sun", 6.9911e6,  6.9911e6,  24.79,  80000.0,      2.0,        {0.85f, 0.70f, 0.54f, 1.0f},
            7.7857e10,   0.0489, 1.30,   100.46,   273.87,       160.0},
        {"Io",       "Jupiter", 182160.0,  182160.0,  1.796,  0.0,          0.0,        {0.95f, 0.86f, 0.36f, 1.0f},
            4.217e7,     0.0041, 2.21,   43.98,    84.13,        20.0},
        {"Europa",   "Jupiter", 156080.0,  156080.0,  1.314,  0.0,          0.0,        {0.86f, 0.80f, 0.70f, 1.0f},
            6.709e7,     0.0090, 2.47,   219.11,   88.97,        180.0},
    };
    return bodies;
}

const OrvantaPlanets& SolarSystemCatalogue() {
    static const OrvantaPlanets catalogue = [] {
        OrvantaPlanets planets;
        const std::vector<LaunchLocation> sites = GameLaunchSites();
        for (const BodyDefinition& row : SolarSystemBodies()) {
            Planet planet;
            planet.name = row.name;
            planet.characteristic_color = row.color;
            planet.orbiting = row.orbiting;
            planet.mass = static_cast<float>(BodyMass(row));
            planet.radius = static_cast<float>(row.radius);
            planet.atmosphere_radius = static_cast<float>(row.oceanRadius + row.atmosphereHeight);
            for (const LaunchLocation& site : sites)
                if (site.planet_name == row.name) planet.launch_locations.push_back(site);
            planets.celestial_bodies.push_back(std::move(planet));
        }
        return planets;
    }();
    return catalogue;
}

double BodyDayLength(std::string_view name) {
    // The real sidereal days, in hours, shortened as the years are: with a tenth of every radius and
    // the real surface gravities every period is the real one over the square root of 10. The moons
    // turn once per orbit, keeping one face towards their planet.
    static const struct {
        std::string_view body;
        double hours;
    } kDays[] = {{"the Sun", 609.12}, {"Mercury", 1407.5}, {"Venus", -5832.5}, {"Earth", 23.934},
                 {"Moon", 655.72},    {"Mars", 24.623},    {"Phobos", 7.6539}, {"Deimos", 30.312},
                 {"Jupiter", 9.925},  {"Io", 42.459},      {"Europa", 85.228}};
    for (const auto& day : kDays)
        if (day.body == name) return day.hours * 3600.0 / std::sqrt(10.0);
    return 0.0;
}

SolarSystemObjects BuildGameSolarSystem(engine::World& world) {
    return BuildSolarSystem(world, SolarSystemBodies(), &SolarSystemCatalogue(), kMapScaleFactor);
}

}  // namespace orvanta
