/*
 * Sets up one body of the universe and places it on its Kepler orbit around its parent. Start
 * links the models, then completes the orbit record with the parent's gravity before
 * UpdateLocalState turns the record's anomaly into a position and velocity. Nothing here advances
 * that anomaly: whoever changes it calls UpdateLocalState afterwards.
 */
#include "game/orbits/CelestialBody.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {

void CelestialBody::Start() {
    engine::Transform& self = transform();
    Model = self.childCount() > 0 ? &self.GetChild(0).gameObject() : nullptr;
    // The miniature is usually hidden at this point, so hidden objects are searched as well.
    const std::string miniName = gameObject().name() + kMiniSuffix;
    MiniPlanet = nullptr;
    for (const auto& object : world().objects())
        if (object->name() == miniName && !object->isBeingDestroyed()) {
            MiniPlanet = object.get();
            break;
        }
    if (MiniPlanet) {
        // A radius of 6,000,000 m gives a scale of 60.
        const float scale = static_cast<float>(Radius * kMiniScale);
        MiniPlanet->transform().setLocalScale({scale, scale, scale});
    } else {
        engine::Log::Warning("CelestialBody " + gameObject().name() + ": no miniature object \"" + miniName +
                             "\"; the body cannot be shown from far away");
    }
    CelestialBody* parentComponent = parent();
    if (!parentComponent) return;
    const double mu = parentComponent->mu();
    const double a = OE.SemiMajorAxis;
    // Must precede UpdateLocalState, which maps the orbit plane into the scene through OrbitX and
    // OrbitZ.
    KeplerMath::SetOrbitBasis(OE);
    OE.OrbitalPeriod = 2.0 * std::numbers::pi * std::sqrt(a * a * a / mu);
    OE.MeanMotion = std::sqrt(mu / std::fabs(a * a * a));
    UpdateLocalState();
}

// A parent object without a CelestialBody also gives null, so its child is then treated like the
// root.
CelestialBody* CelestialBody::parent() const {
    engine::GameObject* object = parentBody.get();
    return object ? object->GetComponent<CelestialBody>() : nullptr;
}

float CelestialBody::mu() const { return KeplerMath::GravitationalParameter(M); }

void CelestialBody::UpdateLocalState() {
    const CelestialBody* parentComponent = parent();
    if (!parentComponent) return;
    const engine::DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(OE);
    // The velocity is derived from the position just found; a semi-major axis that is not positive
    // makes both NaN.
    const engine::DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, OE, parentComponent->mu());
    if (!position.isFinite() || !velocity.isFinite()) {
        // The flag is never cleared, so later failures are silent.
        if (warnedBadOrbit_) return;
        warnedBadOrbit_ = true;
        engine::Log::Warning("CelestialBody " + gameObject().name() + ": orbit gives no finite position at anomaly " +
                             std::to_string(OE.EccentricAnomaly) + "; the body stays where it was");
        return;
    }
    // Stored only once both are finite, so the pair belongs to one anomaly.
    localPosition = position;
    localVelocity = velocity;
}

bool CelestialBody::InSphereOfInfluence(const engine::DoubleVector3& position) const {
    // A position exactly on the boundary counts as outside.
    return position.magnitude() < static_cast<double>(GravityInfluenceDistance);
}

const std::string& CelestialBody::mapMarkerName() {
    // Built once: renaming the object later leaves the marker name unchanged.
    if (mapMarkerName_.empty()) mapMarkerName_ = gameObject().name() + kMapSuffix;
    return mapMarkerName_;
}

}  // namespace orvanta
