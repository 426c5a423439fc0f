#pragma once
// Orbit values as JSON for reports and developer tools. JSON has no infinity and no "not a
// number", which orbits do have (the period of a hyperbola, the axis of a parabola): such a value
// is written as the string "NaN", "Infinity" or "-Infinity" rather than as a number it is not.
#include "engine/math/DoubleVector.h"
#include "engine/platform/Json.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

engine::Json OrbitNumberJson(double value);
// {"x": .., "y": .., "z": ..}
engine::Json OrbitVectorJson(const engine::DoubleVector3& v);
// Every field of the record, keyed by its name, in declaration order.
engine::Json ElementsJson(const OrbitalElements& elements);

}  // namespace orvanta
