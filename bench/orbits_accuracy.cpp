// How far the game's Kepler propagation drifts from a numerical integration of the two-body problem
// (Boost.Odeint, Dormand-Prince 5(4), tolerances 1e-14) over 10 periods, moved as under the highest
// time warp: one OrbitalElementsAfterTime of 200 s per physics step.
//   BM_AccuracyLowOrbit: an 80 km orbit of Earth (e 0.01).
//   BM_AccuracyMoonTransfer: the transfer ellipse from 80 km to the Moon's distance (e 0.96).
// Counters: "max_error_m", the largest distance between the two positions at any step, and
// "steps"; the time is that of propagating the whole 10 periods.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "game/orbits/KeplerMath.h"
#include "tests/game/orbits/OrbitTestSupport.h"

namespace {

using engine::DoubleVector3;
using orvanta::KeplerMath;
using orvanta::OrbitalElements;
using orvanta::test::TwoBodyState;

const float kMu = KeplerMath::GravitationalParameter(5.9661314e22f);  // the game's Earth
constexpr float kStep = 0.02f * 10000.0f;                              // s

// A start at periapsis (scene frame, inclined by 0.2 rad) of the orbit with these apsides.
TwoBodyState Periapsis(double periapsis, double apoapsis) {
    const double a = (periapsis + apoapsis) / 2.0;
    const double speed = std::sqrt(kMu * (2.0 / periapsis - 1.0 / a));
    return {{periapsis, 0.0, 0.0}, {0.0, speed * std::sin(0.2), speed * std::cos(0.2)}};
}

OrbitalElements Elements(const TwoBodyState& s) {
    return KeplerMath::FindKeplarianOrbitalElements({s.position.x, s.position.z, s.position.y},
                                                    {s.velocity.x, s.velocity.z, s.velocity.y}, kMu, "Earth");
}

void Accuracy(benchmark::State& state, double periapsis, double apoapsis) {
    const TwoBodyState start = Periapsis(periapsis, apoapsis);
    const OrbitalElements initial = Elements(start);
    const int steps = static_cast<int>(std::ceil(10.0 * initial.OrbitalPeriod / kStep));

    // The error, once: the reference integrated step by step alongside.
    double maxError = 0.0;
    {
        OrbitalElements oe = initial;
        TwoBodyState reference = start;
        for (int i = 0; i < steps; ++i) {
            KeplerMath::OrbitalElementsAfterTime(oe, kMu, kStep);
            reference = orvanta::test::IntegrateTwoBody(reference, kMu, kStep);
            maxError = std::max(maxError, (KeplerMath::PositionFromOrbitalElements(oe) - reference.position).magnitude());
        }
    }
    for (auto _ : state) {
        OrbitalElements oe = initial;
        for (int i = 0; i < steps; ++i) {
            KeplerMath::OrbitalElementsAfterTime(oe, kMu, kStep);
            benchmark::DoNotOptimize(KeplerMath::PositionFromOrbitalElements(oe).x);
        }
    }
    state.counters["max_error_m"] = maxError;
    state.counters["steps"] = steps;
    state.counters["eccentricity"] = initial.Eccentricity;
}

void BM_AccuracyLowOrbit(benchmark::State& state) { Accuracy(state, 717000.0, 731000.0); }
BENCHMARK(BM_AccuracyLowOrbit)->Unit(benchmark::kMicrosecond);

void BM_AccuracyMoonTransfer(benchmark::State& state) { Accuracy(state, 717000.0, 3.844e7); }
BENCHMARK(BM_AccuracyMoonTransfer)->Unit(benchmark::kMicrosecond);

}  // namespace
