#pragma once
// The solid surfaces of the solar system: one row per body that has ground to stand on, with the
// terrain's values, the look of its surface material and the recipe its height map is made from
// (orvanta-tool heightmaps). The terrain object of a body is "<body>/Surface/Terrain", so its
// parent's parent is the planet object.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/surface/FlatSpot.h"

namespace engine {
class GameObject;
class Material;
}

namespace orvanta {

class PlanetTest2;
class HeightMap;

// What a body's ground looks like in the "Surface" shader.
struct SurfaceLook {
    bool seas = false;         // sea floor, beaches, plains, hills, rock and snow (the home planet)
    engine::Color low;         // lowlands (with seas: the plains)
    engine::Color high;        // highlands (with seas: the hills)
    engine::Color rock;        // steep slopes and bare rock
    engine::Color top;         // the highest ground (with seas: snow)
    float topLine = 0.8f;      // relative height where the top colour begins
    float polarCaps = 0.0f;    // how far the top colour comes down towards the poles
    float craters = 0.0f;      // strength of the small craters the shader adds (0 to 1)
    float hazeDistance = 0.0f; // m over which distant ground fades into the air's colour; 0: no air
    engine::Color haze;
};

// How the height map of a body is drawn (see HeightMapGenerator).
enum class MapStyle { Continents, Maria, Craters, Volcanic, Highlands, Ice };

struct SurfaceDefinition {
    const char* body;          // the body's name in the solar system
    MapStyle style;
    uint32_t seed;             // of the height map's noise
    double planetSize;         // m, the radius of relative height 0 (the deepest basin floor)
    double hScale;             // the brightest map value's height, as a fraction of planetSize
    double nScale;             // weight of the noise (0 = the map only)
    float frequency;           // noise frequency on the unit sphere
    std::vector<double> lodDistance;  // m, one per level of detail
    int Resolution;            // vertices per side of the first level's square
    int LODResolution;         // vertices per side of every deeper square
    SurfaceLook look;
};

inline constexpr const char* kSurfaceName = "Surface";
inline constexpr const char* kTerrainName = "Terrain";
inline constexpr const char* kTerrainFolder = "Terrain";  // height maps under the shipped data
// Launch sites stand on ground made level out to kFlatRadius and blended into the land around it
// out to kBlendRadius.
inline constexpr double kFlatRadius = 300.0;    // m
inline constexpr double kBlendRadius = 2000.0;  // m

const std::vector<SurfaceDefinition>& SurfaceTable();
const SurfaceDefinition* FindSurface(const std::string& body);

// The height map file of a body under a data folder: <folder>/Terrain/<body>.png.
std::filesystem::path HeightMapPath(const std::filesystem::path& folder, const std::string& body);

// The relative height at which the ground stands at radius r (m).
double RelativeHeight(const SurfaceDefinition& surface, double r);

// The level spots of every launch site on the body, at the site's radius.
std::vector<FlatSpot> LaunchSiteSpots(const SurfaceDefinition& surface);

// The body's surface material: the "Surface" shader with the row's colours, sea level and air.
std::shared_ptr<engine::Material> SurfaceMaterial(const SurfaceDefinition& surface, double oceanRadius,
                                                  double atmosphereHeight);

// Adds "Surface/Terrain" with its driver to the planet object. The height map is read from the
// shipped data; without it (logged) the body is a smooth sphere of `radius` with a collider.
PlanetTest2& AttachTerrain(engine::GameObject& planet, const SurfaceDefinition& surface, double radius,
                           double oceanRadius, double atmosphereHeight);
// AttachTerrain for every body of the table found under the universe object.
void AttachAllTerrain(engine::GameObject& universe);

}  // namespace orvanta
