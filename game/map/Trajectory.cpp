/*
 * Samples a vehicle's orbit forward in time, looks for the first sphere of influence it leaves or
 * enters, and builds the orbit beyond that crossing. PredictTrajectory picks the candidate bodies,
 * then drives a Sampler that places the vehicle and the candidates at one shared moment per
 * anomaly. The loop that finds the event, the refinement and the patched orbit all depend on the
 * Sampler's latest At call. Anomalies decrease as time advances, so subtracting from E goes
 * forward.
 */
#include "game/map/Trajectory.h"

#include <cmath>

#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {
namespace {

using engine::DoubleVector2;
using engine::DoubleVector3;

constexpr double kStep = kTrajectoryAnomalyStep;
// Eccentricities in (kParabolicLow, 1] are too near a parabola to be drawn.
constexpr double kParabolicLow = 0.9999989867210388;
// Below this (or above 1) the apsides are marked.
constexpr double kApsisEccentricity = 0.9990000128746033;

// Its own inverse: applying it twice gives the vector back.
DoubleVector3 SwapYZ(const DoubleVector3& v) { return {v.x, v.z, v.y}; }

// The result points into the vector, so it is valid only while that vector is unchanged.
const TrajectoryBody* Find(const std::vector<TrajectoryBody>& bodies, const std::string& name) {
    for (const TrajectoryBody& b : bodies)
        if (b.name == name) return &b;
    return nullptr;
}

// The vehicle and every candidate at the moment the vehicle's anomaly is E.
class Sampler {
public:
    // The candidate list must be complete before this runs, because q_ gets its size here. The
    // list is held by reference and At writes to its elements, while the vehicle's record is a
    // copy.
    Sampler(const OrbitalElements& vehicle, std::vector<CelestialBodyData>& candidates)
        : vehicle_(vehicle), candidates_(candidates), M0_(KeplerMath::MeanAnomalyFromEccentricAnomaly(vehicle)),
          n_(vehicle.MeanMotion), q_(candidates.size()) {}

    // Must run before OnEventSide, q, p or elapsed are read, since they report the moment set
    // here.
    void At(double E) {
        vehicle_.EccentricAnomaly = E;
        p = KeplerMath::PositionFromOrbitalElements(vehicle_);
        const double M = KeplerMath::MeanAnomalyFromEccentricAnomaly(vehicle_);
        elapsed = (M0_ - M) / n_;  // the mean anomaly decreases with time
        for (std::size_t c = 0; c < candidates_.size(); ++c) {
            CelestialBodyData& body = candidates_[c];
            // The root has no orbit, so it stays at the origin of its own frame.
            if (body.planet->parent.empty()) {
                q_[c] = DoubleVector3::zero();
                continue;
            }
            // The same elapsed time applied to the body's mean motion: with M - M0_ = -0.1 and n_
            // = 0.001, 100 s have passed, and a body with mean motion 0.00001 moves by -0.001 rad.
            const double Mc = body.initialMeanAnomaly + (M - M0_) / n_ * body.OE.MeanMotion;
            body.OE.EccentricAnomaly = KeplerMath::EccentricAnomalyFromMeanAnomaly(body.OE, Mc);
            q_[c] = KeplerMath::PositionFromOrbitalElements(body.OE);
        }
    }
    // Whether the vehicle is past the boundary of candidate c (0: the reference, left; others entered).
    bool OnEventSide(std::size_t c) const {
        // Candidate 0 is the reference, which p is already relative to. Its q_ is its own position
        // around its parent, so it must not be subtracted here.
        if (c == 0) return p.magnitude() > candidates_[0].SOIRadius;
        return (p - q_[c]).magnitude() < candidates_[c].SOIRadius;
    }
    const DoubleVector3& q(std::size_t c) const { return q_[c]; }
    const OrbitalElements& vehicle() const { return vehicle_; }

    DoubleVector3 p;
    double elapsed = 0.0;  // s from the start

private:
    OrbitalElements vehicle_;
    std::vector<CelestialBodyData>& candidates_;
    double M0_, n_;
    std::vector<DoubleVector3> q_;
};

}  // namespace

std::vector<TrajectoryBody> TrajectoryBodiesOf(const std::vector<const CelestialBody*>& bodies) {
    std::vector<TrajectoryBody> out;
    out.reserve(bodies.size());
    // Each pointer must be non-null. Parents are linked by object name, so names need to be unique
    // for Find to reach the right body.
    for (const CelestialBody* body : bodies) {
        TrajectoryBody b;
        b.name = body->gameObject().name();
        const CelestialBody* parent = body->parent();
        b.parent = parent ? parent->gameObject().name() : std::string();
        b.soi = body->GravityInfluenceDistance;
        b.mu = body->mu();
        b.parentMu = parent ? parent->mu() : 0.0f;
        b.radius = body->Radius;
        b.OE = body->OE;
        out.push_back(std::move(b));
    }
    return out;
}

TrajectoryPrediction PredictTrajectory(const OrbitalElements& vehicle, double speed,
                                       const std::vector<TrajectoryBody>& bodies) {
    TrajectoryPrediction out;
    out.reference = vehicle.ReferencePlanet;
    const TrajectoryBody* reference = Find(bodies, vehicle.ReferencePlanet);
    if (!reference) return out;
    const double e = vehicle.Eccentricity;
    out.shown = !(e > kParabolicLow && e <= 1.0) && speed >= kTrajectoryMinimumSpeed && std::isfinite(e) &&
                vehicle.MeanMotion > 0.0 && std::isfinite(vehicle.MeanMotion);
    // Without a finite, positive mean motion no anomaly can be turned into a time, so only the
    // reference name is returned.
    if (!(vehicle.MeanMotion > 0.0) || !std::isfinite(vehicle.MeanMotion)) return out;

    // The reference itself, then every child whose band of distances overlaps the vehicle's. A
    // hyperbola's Apoapsis is negative; it reaches out to the sphere's edge, so every band beyond
    // its periapsis.
    std::vector<CelestialBodyData> candidates;
    candidates.reserve(bodies.size());
    auto add = [&](const TrajectoryBody& b) {
        // The candidate keeps a pointer into the caller's bodies, which must stay in place during
        // the computation.
        candidates.emplace_back(b.name, b.soi, KeplerMath::MeanAnomalyFromEccentricAnomaly(b.OE), b.OE, 0.0, 0.0, &b);
        out.candidates.push_back(b.name);
    };
    add(*reference);
    // A child with periapsis 10, apoapsis 12 and sphere radius 2 covers distances 8 to 14; an
    // ellipse must rise above 8 and have its periapsis below 14 to qualify.
    for (const TrajectoryBody& b : bodies)
        if (b.parent == reference->name && (vehicle.Apoapsis > b.OE.Periapsis - b.soi || e > 1.0) &&
            vehicle.Periapsis < b.OE.Apoapsis + b.soi)
            add(b);

    Sampler s(vehicle, candidates);
    const double E0 = vehicle.EccentricAnomaly;
    std::size_t eventCandidate = 0;
    double Eevent = E0;
    out.line0.reserve(kTrajectorySamples);
    // 129 samples span 128 steps of pi/64, one full turn, so a closed orbit without an event ends
    // where it began.
    for (int i = 0; i < kTrajectorySamples; ++i) {
        const double E = E0 - i * kStep;
        s.At(E);
        out.line0.push_back(s.p);
        // The first match wins, so leaving the reference takes precedence over entering a child at
        // the same sample.
        for (std::size_t c = 0; c < candidates.size(); ++c)
            if (s.OnEventSide(c)) {
                out.event = c == 0 ? TrajectoryPrediction::Event::Leave : TrajectoryPrediction::Event::Enter;
                out.eventBody = candidates[c].name;
                eventCandidate = c;
                Eevent = E;
                break;
            }
        if (out.event != TrajectoryPrediction::Event::None) break;
    }

    if (out.event != TrajectoryPrediction::Event::None) {
        out.eventTime = s.elapsed;
        out.eventPosition = s.p;
        const TrajectoryBody& crossed = *candidates[eventCandidate].planet;
        // Leaving leads to the parent of the body left. For a root this is null, and the event
        // then keeps its unrefined time and position.
        const TrajectoryBody* after =
            out.event == TrajectoryPrediction::Event::Enter ? &crossed : Find(bodies, crossed.parent);
        double E = Eevent, step = kStep;
        bool onSide = true;
        // If the sample before was off the event side, the crossing lies within one step back from
        // each on-side E. With the crossing 0.3 of a step back, the passes go back 0.5 (off side),
        // forward 0.5, back 0.25 (on side), then back 0.125 (off side).
        for (int k = 1; k <= kTrajectoryRefinements; ++k) {
            if (onSide) {
                step /= 2.0;
                E += step;  // back in time
            } else {
                E -= step;  // forward in time
            }
            s.At(E);
            onSide = s.OnEventSide(eventCandidate);
            // Only the last two passes build the orbit, when the step is smallest. An off-side
            // pass is followed by one that returns to the on-side point, so trying two leaves a
            // result; if both are on side, the later one stands.
            if (!onSide || k < kTrajectoryRefinements - 1 || !after) continue;
            const DoubleVector3 q = s.q(eventCandidate);
            const DoubleVector3 v = KeplerMath::VelocityFromOE(s.p, s.vehicle(), reference->mu);
            const DoubleVector3 w = crossed.parent.empty()
                                        ? DoubleVector3::zero()
                                        : KeplerMath::VelocityFromOE(q, candidates[eventCandidate].OE, crossed.parentMu);
            const bool enter = out.event == TrajectoryPrediction::Event::Enter;
            // Entering subtracts the child's motion, and leaving adds the old reference's motion
            // around its parent: 5 from a moon that is 100 from its planet, on the same line,
            // becomes 105.
            out.patchedPosition = enter ? s.p - q : s.p + q;
            out.patchedVelocity = enter ? v - w : v + w;
            out.patchedElements = KeplerMath::FindKeplarianOrbitalElements(
                SwapYZ(out.patchedPosition), SwapYZ(out.patchedVelocity), after->mu, after->name);
            out.patched = true;
            out.patchedBody = after->name;
            out.eventTime = s.elapsed;
            out.eventPosition = s.p;
            // The coarse event sample gives way to the refined one, so the drawn line ends at the
            // crossing.
            out.line0.back() = s.p;
        }
    }

    if ((e < kApsisEccentricity || e > 1.0) && speed > kApsisMinimumSpeed) {
        out.apsides = true;
        // Periapsis lies on the negative x axis of the orbit plane, hence the minus sign.
        out.periapsisPosition = KeplerMath::OrbitToWorldPosition(DoubleVector2{-vehicle.Periapsis, 0.0}, vehicle);
        out.apoapsisPosition = KeplerMath::OrbitToWorldPosition(DoubleVector2{vehicle.Apoapsis, 0.0}, vehicle);
        out.apoapsisShown = static_cast<float>(e) < 1.0f && vehicle.Apoapsis < reference->soi;
        // A periapsis inside the solid body gets no marker.
        out.periapsisShown = reference->radius < vehicle.Periapsis;
    }

    if (out.patched) {
        // Never null, because patchedBody was copied from an entry of this same list.
        const TrajectoryBody& around = *Find(bodies, out.patchedBody);
        OrbitalElements copy = out.patchedElements;
        const double E1 = copy.EccentricAnomaly;
        out.line1.reserve(kTrajectorySamples);
        for (int i = 0; i < kTrajectorySamples; ++i) {
            copy.EccentricAnomaly = E1 - i * kStep;
            const DoubleVector3 p = KeplerMath::PositionFromOrbitalElements(copy);
            // The first two points are kept regardless, because the orbit starts at a sphere's
            // boundary and line1 needs two points to form a line.
            if (i >= 2 && p.magnitude() > around.soi) break;
            out.line1.push_back(p);
        }
    }
    return out;
}

}  // namespace orvanta
