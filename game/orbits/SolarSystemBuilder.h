#pragma once
// Builds the scene objects of a solar system from a table of bodies: the universe object with its
// bodies (each a lit coloured sphere as its full-size model), their miniatures under the far
// scenery, and their map markers. The values every body derives from the table (mass from radius
// and surface gravity, sphere of influence from the Laplace formula, a consistent orbit record) are
// computed here, so the table only holds what a designer chooses.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/orbits/OrbitalElements.h"

namespace engine {
class World;
}

namespace orvanta {

struct OrvantaPlanets;
class CelestialBody;
class PlanetManager;

// One body as the table gives it. Angles in degrees, everything else SI.
struct BodyDefinition {
    std::string name;
    std::string orbiting;           // the parent's name; empty for the root (the first row)
    double radius = 0.0;            // m, the solid sphere
    double oceanRadius = 0.0;       // m, sea level
    double surfaceGravity = 0.0;    // m/s^2 at `radius`
    double atmosphereHeight = 0.0;  // m above sea level; 0: no atmosphere
    double groundLevelAirDensity = 0.0;  // kg/m^3 at sea level
    engine::Color color;
    // The orbit around the parent.
    double semiMajorAxis = 0.0;     // m
    double eccentricity = 0.0;
    double inclination = 0.0;       // deg
    double ascendingNode = 0.0;     // deg
    double argumentOfPeriapsis = 0.0;  // deg
    double eccentricAnomaly = 0.0;  // deg at the start of a new world (decreasing with time)
};

// Sphere of influence of the root body, which has no parent to leave to (m).
inline constexpr float kRootSphereOfInfluence = 1e13f;

// M = g R^2 / G (kg).
double BodyMass(const BodyDefinition& body);
// a (m / M)^(2/5) for a body of mass m orbiting a parent of mass M (m).
double LaplaceSphereOfInfluence(const BodyDefinition& body, const BodyDefinition& parent);
// The orbit record of the table row: semi-minor axis, focal distance and apsides from a and e.
OrbitalElements DefinitionElements(const BodyDefinition& body);
// The row of that name, or null.
const BodyDefinition* FindDefinition(const std::vector<BodyDefinition>& bodies, const std::string& name);
// Every value of a body component from its row (the orbit basis, period and position follow at
// the body's start).
void ApplyDefinition(CelestialBody& body, const BodyDefinition& row, const std::vector<BodyDefinition>& bodies);

struct SolarSystemObjects {
    engine::GameObject* universe = nullptr;   // "Orvanta_Universe", with the PlanetManager
    engine::GameObject* reallyFar = nullptr;  // "Orvanta_ReallyFar", parent of the miniatures
    engine::GameObject* mapPlanets = nullptr; // "MapPlanets", parent of the map markers
    PlanetManager* manager = nullptr;
};

// Builds the objects. The bodies are created before the PlanetManager, so its creation links
// every body to its parent; the bodies start (and take their positions) before the first frame,
// so a saved anomaly written into a body's OE right after this call is the one it starts from.
SolarSystemObjects BuildSolarSystem(engine::World& world, const std::vector<BodyDefinition>& bodies,
                                    const OrvantaPlanets* catalogue, float mapScaleFactor);

}  // namespace orvanta
