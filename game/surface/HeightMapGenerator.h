#pragma once
// Draws the height maps of the solid bodies from the game's own simplex noise: continents and seas
// for the home planet, maria and craters for the Moon, cratered plains, volcanic plains, the
// highlands and lowlands of Mars and the cracked ice of Europa. The maps are equirectangular
// (column 0 at longitude -180 degrees, the top row at the north pole) and repeat in both
// directions: the left and right edges meet, and both poles take the same value. Around every
// launch site the map holds a wide plain at the site's own height, so the level pads blend gently
// into the land.
#include "engine/platform/Png.h"
#include "game/surface/PlanetSurfaces.h"

namespace orvanta {

// A grey picture (red = green = blue) of width x height pixels.
engine::Image GenerateHeightMap(const SurfaceDefinition& surface, int width, int height);

}  // namespace orvanta
