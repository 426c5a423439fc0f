#pragma once
#include "engine/math/DoubleVector.h"

namespace orvanta {

// A place where the ground is made level: the terrain's relative height is blended from what the
// map and the noise give to `height` between `outerAngle` and `innerAngle` from the centre
// (smoothstep) and is exactly `height` inside `innerAngle`.
struct FlatSpot {
    engine::DoubleVector3 direction;  // unit vector from the planet's centre
    double height = 0.0;              // relative height: the surface radius is planetSize (1 + height hScale)
    double innerAngle = 0.0;          // rad
    double outerAngle = 0.0;          // rad
};

}  // namespace orvanta
