#pragma once
// Orbit values for reports and developer tools, written through a record sink
// (engine/platform/Records.h). JSON has no infinity and no "not a number", which orbits do have
// (the period of a hyperbola, the axis of a parabola): such a value is written as the string
// "NaN", "Infinity" or "-Infinity" rather than as a number it is not.
#include "engine/math/DoubleVector.h"
#include "engine/platform/Records.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

void WriteOrbitNumber(engine::RecordSink& out, double value);
// {"x": .., "y": .., "z": ..}
void WriteOrbitVector(engine::RecordSink& out, const engine::DoubleVector3& v);
// Every field of the record, keyed by its name, in declaration order.
void WriteElements(engine::RecordSink& out, const OrbitalElements& elements);

}  // namespace orvanta
