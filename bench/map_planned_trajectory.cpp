// The cost of the planned trajectory the map redraws every frame while a manoeuvre node is
// edited: from a low orbit of Earth, a prograde node timed so that the transfer enters the Moon's
// sphere of influence (the orbit after the burn, the bodies moved on to the node's moment, the
// sampling, the refinement of the crossing and the orbit around the Moon). Goal: at most 0.3 ms,
// like the current trajectory. Also reported as "times_prediction": the time divided by that of
// the same prediction made directly on the orbit after the burn against bodies already moved on,
// measured in the same process (what planning adds: the orbit after the burn, the bodies moved on).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "bench/NewSolarSystem.h"
#include "game/map/PlannedTrajectory.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/ManeuverNode.h"

namespace {

using engine::DoubleVector3;
using namespace orvanta;

struct Case {
    std::vector<TrajectoryBody> bodies;
    OrbitalElements vehicle;
    float mu = 0.0f;
    ManeuverNode node;
    DoubleVector3 planned;
};

const Case& NodeToTheMoon() {
    static const Case c = [] {
        const bench::NewSolarSystem system;
        const CelestialBody *earth = &system.Body("Earth"), *moon = &system.Body("Moon");
        Case out;
        out.bodies = TrajectoryBodiesOf(system.bodies);
        out.mu = earth->mu();
        const double r1 = earth->OceanRadius + 80000.0, vc = std::sqrt(out.mu / r1);
        const DoubleVector3 normal = DoubleVector3::Cross(moon->localPosition, moon->localVelocity).normalized();
        const DoubleVector3 u = moon->localPosition.normalized();
        const DoubleVector3 p = u * r1, v = DoubleVector3::Cross(normal, u) * vc;
        out.vehicle = KeplerMath::FindKeplarianOrbitalElements({p.x, p.z, p.y}, {v.x, v.z, v.y}, out.mu, "Earth");
        // The first node time of the revolution whose textbook transfer meets the Moon.
        const double rt = moon->localPosition.magnitude() - 0.5 * moon->GravityInfluenceDistance;
        out.node.prograde = std::sqrt(out.mu * (2.0 / r1 - 2.0 / (r1 + rt))) - vc;
        const double period = 2.0 * std::numbers::pi * r1 / vc;
        for (int k = 0; k < 720; ++k) {
            out.node.secondsToNode = period * k / 720.0;
            out.planned = PlannedVelocityAtNode(out.vehicle, out.mu, out.node);
            const PlannedTrajectory t =
                PredictPlannedTrajectory(out.vehicle, out.mu, out.node.secondsToNode, out.planned, out.bodies);
            if (t.prediction.patched && t.prediction.patchedBody == "Moon") return out;
        }
        throw std::runtime_error("no node time of the revolution reaches the Moon");
    }();
    return c;
}

// Seconds for the prediction alone on the orbit after the burn, the fastest of several passes.
double PredictionSeconds() {
    const Case& c = NodeToTheMoon();
    const OrbitalElements after = PlannedOrbitFrom(c.vehicle, c.mu, c.node.secondsToNode, c.planned);
    const std::vector<TrajectoryBody> then = BodiesAfter(c.bodies, c.node.secondsToNode);
    double best = 1e9;
    for (int pass = 0; pass < 20; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) {
            TrajectoryPrediction t = PredictTrajectory(after, c.planned.magnitude(), then);
            benchmark::DoNotOptimize(t);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / 50.0);
    }
    return best;
}

void BM_PlannedTrajectoryToTheMoon(benchmark::State& state) {
    const Case& c = NodeToTheMoon();
    std::size_t samples = 0;
    for (auto _ : state) {
        PlannedTrajectory t = PredictPlannedTrajectory(c.vehicle, c.mu, c.node.secondsToNode, c.planned, c.bodies);
        samples = t.prediction.line0.size() + t.prediction.line1.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["points_drawn"] = static_cast<double>(samples);
    state.counters["times_prediction"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * PredictionSeconds(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlannedTrajectoryToTheMoon)->Unit(benchmark::kMicrosecond);

}  // namespace
