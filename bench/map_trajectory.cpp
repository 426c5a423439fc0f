// The cost of one trajectory computation of the map: around Jupiter, on a transfer from low orbit
// to Europa that crosses Io's band too (three candidate bodies: Jupiter, Io, Europa), entering
// Europa's sphere of influence: the sampling, the 32 refinements of the crossing and the orbit
// drawn after it. Goal: at most 0.3 ms. Also reported as "kepler_solves": the time divided by that
// of one Kepler solve with a position (OrbitalElementsAfterTime + PositionFromOrbitalElements) on
// the same transfer orbit, measured in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "bench/NewSolarSystem.h"
#include "game/map/Trajectory.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"

namespace {

using engine::DoubleVector3;
using namespace orvanta;

struct Case {
    std::vector<TrajectoryBody> bodies;
    OrbitalElements vehicle;
    double speed = 0.0;
};

const Case& TransferToEuropa() {
    static const Case c = [] {
        const bench::NewSolarSystem system;
        const CelestialBody *jupiter = &system.Body("Jupiter"), *europa = &system.Body("Europa");
        const double mu = jupiter->mu();
        const double r1 = jupiter->OceanRadius + 200000.0;
        const double r2 = europa->localPosition.magnitude() - 0.5 * europa->GravityInfluenceDistance;
        OrbitalElements then = europa->OE;
        KeplerMath::OrbitalElementsAfterTime(then, mu, static_cast<float>(std::numbers::pi * std::sqrt(std::pow((r1 + r2) / 2.0, 3) / mu)));
        const DoubleVector3 arrival = KeplerMath::PositionFromOrbitalElements(then);
        const DoubleVector3 normal = DoubleVector3::Cross(europa->localPosition, europa->localVelocity).normalized();
        const DoubleVector3 u = (-arrival).normalized();
        const double a = (r1 + arrival.magnitude() - 0.5 * europa->GravityInfluenceDistance) / 2.0;
        const DoubleVector3 p = u * r1, v = DoubleVector3::Cross(normal, u) * std::sqrt(mu * (2.0 / r1 - 1.0 / a));
        Case out;
        out.bodies = TrajectoryBodiesOf(system.bodies);
        out.vehicle = KeplerMath::FindKeplarianOrbitalElements({p.x, p.z, p.y}, {v.x, v.z, v.y}, mu, "Jupiter");
        out.speed = v.magnitude();
        const TrajectoryPrediction t = PredictTrajectory(out.vehicle, out.speed, out.bodies);
        if (t.candidates.size() != 3 || !t.patched || t.patchedBody != "Europa")
            throw std::runtime_error("the case does not have three candidates and a crossing into Europa");
        return out;
    }();
    return c;
}

// Seconds for one Kepler solve with a position on the case's orbit, the fastest of several passes.
double KeplerSolveSeconds() {
    const Case& c = TransferToEuropa();
    double best = 1e9;
    for (int pass = 0; pass < 20; ++pass) {
        OrbitalElements e = c.vehicle;
        DoubleVector3 sum;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) {
            KeplerMath::OrbitalElementsAfterTime(e, 1.0f, 7.0f);
            sum += KeplerMath::PositionFromOrbitalElements(e);
        }
        benchmark::DoNotOptimize(sum);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / 2000.0);
    }
    return best;
}

void BM_TrajectoryWithThreeCandidatesAndACrossing(benchmark::State& state) {
    const Case& c = TransferToEuropa();
    std::size_t samples = 0;
    for (auto _ : state) {
        TrajectoryPrediction t = PredictTrajectory(c.vehicle, c.speed, c.bodies);
        samples = t.line0.size() + t.line1.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["points_drawn"] = static_cast<double>(samples);
    state.counters["kepler_solves"] = benchmark::Counter(static_cast<double>(state.iterations()) * KeplerSolveSeconds(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrajectoryWithThreeCandidatesAndACrossing)->Unit(benchmark::kMicrosecond);

}  // namespace
