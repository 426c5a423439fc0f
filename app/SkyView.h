#pragma once
// A view of the home planet's sky and sea for pictures and benchmarks: the game's solar system laid
// out around Earth, a focused vehicle at a chosen height with the sun at a chosen height over its
// horizon, the sun light with its visibility test, the atmosphere shell and the sea patch, and a
// main camera with lens flares near the vehicle. Planet models stand in for the terrain: a low
// island carries the pad, the sea reaches the horizon.
#include <string>

#include "engine/math/Color.h"

namespace engine {
class World;
}

namespace orvanta {

struct SkyViewSettings {
    double altitude = 3.0;       // m, of the vehicle above sea level
    double sunElevation = 60.0;  // deg, the sun's height over the vehicle's horizon (below it: negative)
    double yaw = 30.0;           // deg, the camera's turn from the sun's direction, clockwise from above
    double pitch = 8.0;          // deg, the camera's look above the horizontal
    double back = 45.0;          // m, the camera stands this far behind the vehicle along its look
    double rise = 8.0;           // m, and this far above it
    bool sky = true;             // the atmosphere and the sea (false: only the rest of the scene)
};

// A named view: "pad-noon", "pad-sunset", "limb-sunrise", "eclipse", "sea"; false if unknown.
bool NamedSkyView(const std::string& name, SkyViewSettings& settings);
// The names of NamedSkyView, separated by ", ".
std::string SkyViewNames();

// What the sunlight made of the view in its first frames.
struct SkyViewState {
    bool sunVisible = true;
    engine::Color lightColor;
    unsigned cullingMask = 0;
    int flareElements = 0;
    bool seaShown = false;
};

// Builds the view into an empty world (the flight driver's statics point at its vehicle and Earth).
void BuildSkyView(engine::World& world, const SkyViewSettings& settings);
// After a few frames: the state of the sun light, the flares and the sea.
SkyViewState ReadSkyView(engine::World& world);

}  // namespace orvanta
