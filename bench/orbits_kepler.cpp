// The cost of the orbit maths, each figure also as "sin_cos_pairs": its time per operation divided by
// the time of one std::sin plus one std::cos of the same argument, measured in the same process.
//   BM_SinCos: the unit itself.
//   BM_FindKeplarianOrbitalElements: elements from a state (a new record each time).
//   BM_PropagateOnRails: OrbitalElementsAfterTime + PositionFromOrbitalElements + VelocityFromOE,
//   one time-warp step of 200 s on closed orbits (goal: at most 4 sin+cos pairs);
//   BM_PropagateOnRailsHyperbola the same on hyperbolas.
//   BM_SolveElliptic, BM_SolveHyperbola: the two Kepler solvers from a cold start (M itself).
// "allocs_per_op" counts heap allocations (goal: 0 outside FindKeplarianOrbitalElements' record).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "game/orbits/KeplerMath.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::DoubleVector3;
using orvanta::KeplerMath;
using orvanta::OrbitalElements;

constexpr int kCount = 1024;
const float kMu = KeplerMath::GravitationalParameter(5.9661e22f);

std::vector<double> Angles() {
    std::vector<double> angles(kCount);
    for (int i = 0; i < kCount; ++i) angles[i] = 6.283 * ((i * 37) % kCount) / kCount;
    return angles;
}

double SinCosLoop(const std::vector<double>& angles) {
    double sum = 0.0;
    for (double x : angles) sum += std::sin(x) + std::cos(x);
    return sum;
}

// Seconds for one sin plus one cos: the fastest of several timed passes, taken right after each
// benchmark so that both figures come from the same conditions.
double SinCosSeconds() {
    static const std::vector<double> angles = Angles();
    double best = 1e9;
    for (int pass = 0; pass < 20; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0.0;
        for (int repeat = 0; repeat < 50; ++repeat) sum += SinCosLoop(angles);
        benchmark::DoNotOptimize(sum);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / (50.0 * kCount));
    }
    return best;
}

// Reports the time per item in sin+cos pairs, and the allocations per item.
void Report(benchmark::State& state, uint64_t allocationsBefore) {
    const double items = static_cast<double>(state.iterations()) * kCount;
    const double allocations = static_cast<double>(engine::test::AllocationCount() - allocationsBefore);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["sin_cos_pairs"] =
        benchmark::Counter(items * SinCosSeconds(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_op"] = benchmark::Counter(allocations / items);
}

struct StateVector {
    DoubleVector3 r, v;
};

// Orbits around the game's Earth at 720 km, inclined and retrograde alike: closed ones with
// eccentricities up to 0.6, or hyperbolas with eccentricities from 1.2 to 3.
std::vector<StateVector> States(bool hyperbolic) {
    std::vector<StateVector> states(kCount);
    const double circular = std::sqrt(kMu / 7.2e5);
    for (int i = 0; i < kCount; ++i) {
        const double phase = 0.37 * i;
        const double spread = ((i * 13) % 17) / 16.0;
        // At periapsis: v^2 = mu (1 + e) / r.
        const double e = hyperbolic ? 1.2 + 1.8 * spread : 0.6 * spread;
        const double speed = circular * std::sqrt(1.0 + e);
        const double tilt = 0.1 * ((i * 7) % 31) + 0.05;  // 0.05 .. 3.05 rad
        states[i].r = {7.2e5 * std::cos(phase), 7.2e5 * std::sin(phase), 0.0};
        states[i].v = {-speed * std::sin(phase) * std::cos(tilt), speed * std::cos(phase) * std::cos(tilt),
                       speed * std::sin(tilt)};
    }
    return states;
}

void BM_SinCos(benchmark::State& state) {
    const std::vector<double> angles = Angles();
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(SinCosLoop(angles));
    Report(state, before);
}
BENCHMARK(BM_SinCos);

void BM_FindKeplarianOrbitalElements(benchmark::State& state) {
    std::vector<StateVector> states = States(false);
    const std::vector<StateVector> hyperbolas = States(true);
    for (int i = 0; i < kCount; i += 4) states[i] = hyperbolas[i];  // a quarter of them escape
    const std::string name = "Earth";
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state) {
        for (const StateVector& s : states) {
            OrbitalElements oe = KeplerMath::FindKeplarianOrbitalElements(s.r, s.v, kMu, name);
            benchmark::DoNotOptimize(oe.EccentricAnomaly);
        }
    }
    Report(state, before);
}
BENCHMARK(BM_FindKeplarianOrbitalElements);

// One step on rails of 200 s (the highest time warp) for every orbit.
void PropagateOnRails(benchmark::State& state, bool hyperbolic) {
    std::vector<OrbitalElements> orbits;
    for (const StateVector& s : States(hyperbolic)) {
        orbits.push_back(KeplerMath::FindKeplarianOrbitalElements(s.r, s.v, kMu, "Earth"));
        KeplerMath::OrbitalElementsAfterTime(orbits.back(), kMu, hyperbolic ? -2000.0f : 1000.0f);
    }
    const uint64_t before = engine::test::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        // Back and forth over the same stretch of 20 steps: hyperbolas stay near the planet and the
        // anomalies keep the size they have in play.
        const float t = (steps++ / 20) % 2 ? -200.0f : 200.0f;
        for (OrbitalElements& oe : orbits) {
            KeplerMath::OrbitalElementsAfterTime(oe, kMu, t);
            const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
            const DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, oe, kMu);
            benchmark::DoNotOptimize(velocity.x);
        }
    }
    Report(state, before);
}

void BM_PropagateOnRails(benchmark::State& state) { PropagateOnRails(state, false); }
BENCHMARK(BM_PropagateOnRails);

void BM_PropagateOnRailsHyperbola(benchmark::State& state) { PropagateOnRails(state, true); }
BENCHMARK(BM_PropagateOnRailsHyperbola);

void BM_SolveElliptic(benchmark::State& state) {
    const std::vector<double> angles = Angles();
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            const double e = 0.9 * ((i * 11) % kCount) / kCount;
            benchmark::DoNotOptimize(KeplerMath::SolveKeplerEquationForOrvanta(angles[i], e, 15, 1e-6));
        }
    }
    Report(state, before);
}
BENCHMARK(BM_SolveElliptic);

void BM_SolveHyperbola(benchmark::State& state) {
    const std::vector<double> angles = Angles();
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            const double e = 1.05 + 2.0 * ((i * 11) % kCount) / kCount;
            benchmark::DoNotOptimize(KeplerMath::SolveKeplerEquationForHyperbola(4.0 * angles[i] - 12.0, e, 15, 1e-6));
        }
    }
    Report(state, before);
}
BENCHMARK(BM_SolveHyperbola);

}  // namespace
