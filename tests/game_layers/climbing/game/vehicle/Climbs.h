#pragma once
// A vehicle header for the layer check's own test: one include from below the vehicle, one from
// above it.
#include "game/orbits/KeplerMath.h"
#include "game/flight/PartGravity.h"
