#pragma once
// A planet, a moon or the sun: the component of every body object. All bodies are direct children
// of the universe object "Orvanta_Universe" (the first one is the root, "the Sun"), tagged "Planet".
// Each body but the root moves on a fixed Kepler orbit around its parent body.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/DoubleVector.h"
#include "game/orbits/OrbitalElements.h"

namespace orvanta {

class CelestialBody : public engine::Component {
public:
    static constexpr const char* kTag = "Planet";
    static constexpr const char* kMiniSuffix = "_Mini";  // the miniature model's object name
    static constexpr const char* kMapSuffix = "_Map";    // the map marker's object name
    static constexpr double kMiniScale = 1e-5;           // miniature sizes and offsets per metre

    double Radius = 0.0;                    // m, the solid body; also sets the miniature's scale
    double OceanRadius = 0.0;               // m, sea level: altitudes are measured from it
    float M = 0.0f;                         // kg; mu = M G
    float GravityInfluenceDistance = 10000; // m, radius of the sphere of influence
    bool HasAtmosphere = false;
    float AtmosphereHeight = 0.0f;          // m above sea level
    float groundLevelAirDensity = 1.2f;     // kg/m^3 at sea level
    float oceanFluidDensity = 997.0f;       // kg/m^3
    float airMolarMass = 0.02897f;          // kg/mol
    engine::Ref<engine::GameObject> parentBody;               // none for the root
    std::vector<engine::Ref<engine::GameObject>> childBodies; // filled when the universe is created
    engine::DoubleVector3 localVelocity;    // m/s relative to the parent, scene frame
    engine::DoubleVector3 localPosition;    // m relative to the parent, scene frame
    OrbitalElements OE;                     // the orbit around the parent
    engine::Color characteristicColor = engine::Color::white();  // orbit line and map icon
    engine::Ref<engine::GameObject> Model;      // the full-size model: this object's first child
    engine::Ref<engine::GameObject> MiniPlanet; // the object named after the body + "_Mini"

    // Finds the models, scales the miniature and, for a body with a parent, completes the orbit's
    // basis, period and mean motion and takes the position and velocity its anomaly gives.
    void Start() override;

    // The parent's body component, or null for the root.
    CelestialBody* parent() const;
    // mu = M G in single precision (m^3/s^2).
    float mu() const;
    // Position and velocity relative to the parent from the current anomaly; a result that is not
    // finite keeps the previous values.
    void UpdateLocalState();
    // Whether a position relative to this body's centre lies in its sphere of influence.
    bool InSphereOfInfluence(const engine::DoubleVector3& position) const;

    // The object name of this body's map marker ("Earth_Map").
    const std::string& mapMarkerName();

private:
    std::string mapMarkerName_;
    bool warnedBadOrbit_ = false;
};

}  // namespace orvanta
