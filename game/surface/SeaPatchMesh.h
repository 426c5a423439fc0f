#pragma once
// The sea patch's mesh: a flat disc facing up (+y), in metres, with rings that grow apart with the
// distance from the centre, so that once laid onto the sea's sphere (the sea shader does that) the
// straight edges between vertices sag below it by less than a ten-thousandth of their distance out
// to the horizon seen from 10 km.
#include <memory>

namespace engine {
class Mesh;
}

namespace orvanta {

// A disc of `radius` m with `rings` rings and `segments` vertices around each.
std::shared_ptr<engine::Mesh> SeaPatchMesh(float radius = 150000.0f, int rings = 200, int segments = 256);

}  // namespace orvanta
