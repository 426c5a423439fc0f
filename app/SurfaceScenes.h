#pragma once
// Views of the planet surfaces for looking at the terrain before the flight scene exists: the
// solar system with its terrain, a camera standing still above a launch site and the sun at a
// fixed height in its sky. Opened with --scene (see README.md), for screenshots and debugging.
#include <string>
#include <vector>

namespace engine {
class SceneManager;
}

namespace orvanta {

struct SurfaceView {
    const char* scene;     // the scene's name
    const char* site;      // the launch site the camera stands above
    double altitude;       // m above the site
    double away;           // m from the site, behind the camera, which looks towards it
    double pitch;          // deg below the horizon the camera looks
    double heading;        // deg from north towards the east the camera looks
    double sunElevation;   // deg above the horizon
    double sunAzimuth;     // deg from north towards the east
};

const std::vector<SurfaceView>& SurfaceViews();

void RegisterSurfaceScenes(engine::SceneManager& scenes);

}  // namespace orvanta
