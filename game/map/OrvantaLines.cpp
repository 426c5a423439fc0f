/*
 * Rebuilds two polylines each frame. Orvanta integrates the focused vehicle's fall in scene space,
 * with the nearest body as the only source of gravity, and OrvantaRenderer traces an ellipse from
 * its two half-axes. Neither keeps points between frames, and both do nothing without a line
 * renderer.
 */
#include "game/map/OrvantaLines.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {

using engine::Vector3;

void Orvanta::Update() {
    engine::LineRenderer* line = Renderer.get();
    const PartGravity* body = RocketManagement::FocusedBody();
    const CelestialBody* planet = RocketManagement::NearestBody();
    if (!line) return;
    if (!body || !planet || limit < 1) {
        // Clearing the points keeps an old path from staying on screen once there is nothing to
        // predict.
        line->setPositionCount(0);
        return;
    }
    const engine::Rigidbody* rb = body->rb.get();
    Vector3 p = rb ? rb->worldCenterOfMass() : body->transform().position();
    Vector3 v = body->totalVelocity.toVector3();
    const Vector3 centre = RocketManagement::NearestPlanetScenePosition().toVector3();
    const float gm = planet->M * KeplerMath::G;  // single precision
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(limit));
    for (int i = 0; i < limit; ++i) {
        // Stored before the step, so the path starts at the vehicle; 200 points at 1 s per step
        // end 199 s ahead.
        points.push_back(p);
        const Vector3 r = p - centre;
        const float d = r.magnitude();
        // At the very centre the division below would be by zero, so the path ends there.
        if (d <= 0.0f) break;
        v += r * (-gm / (d * d * d)) * TimeScale;  // the velocity first, then the position with it
        p += v * TimeScale;
    }
    line->useWorldSpace = true;
    line->SetPositions(points);
}

void OrvantaRenderer::Update() {
    engine::LineRenderer* line = Renderer.get();
    if (!line || segments < 1) return;
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(segments + 1));
    for (int k = 0; k <= segments; ++k) {
        // The last point reuses angle 0, so the outline closes exactly rather than to within
        // rounding of a full turn.
        const float angle = (k == segments ? 0.0f : static_cast<float>(k) / static_cast<float>(segments)) * 2.0f *
                            std::numbers::pi_v<float>;
        points.emplace_back(std::sin(angle) * xAxis, std::cos(angle) * yAxis, 0.0f);
    }
    line->SetPositions(points);
}

}  // namespace orvanta
