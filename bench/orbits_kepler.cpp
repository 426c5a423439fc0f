// The cost of the orbit maths, each figure also as "sin_cos_pairs": its time per operation divided by
// the time of one std::sin plus one std::cos of the same argument, measured in the same process.
//   BM_SinCos: the unit itself.
//   BM_FindKeplarianOrbitalElements: elements from a state (a new record each time).
//   BM_PropagateOnRails: OrbitalElementsAfterTime + PositionFromOrbitalElements + VelocityFromOE,
//   one time-warp step of 200 s on closed orbits (goal: at most 4 sin+cos pairs);
//   BM_PropagateOnRailsHyperbola the same on hyperbolas.
//   BM_SolveElliptic, BM_SolveHyperbola: the two Kepler solvers from their own starting values, on
//   the orbits of play (e up to 0.9; hyperbolas with e from 1.05 to 3);
//   BM_SolveEllipticHighEccentricity (e from 0.9 to 0.9999), BM_SolveHyperbolaNearParabolic
//   (e from 1 + 1e-7 to 1.001, mean anomalies from 1e-8 to 1): the orbits close to a parabola.
//   Each solver benchmark also reports "iterations", the mean number of Newton steps (one sin+cos
//   or sinh+cosh pair each) the solver takes, and "unsolved", the share of cases whose answer
//   leaves a residual of Kepler's equation above 1e-9 of the mean anomaly.
// "allocs_per_op" counts heap allocations (goal: 0 outside FindKeplarianOrbitalElements' record).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "game/orbits/KeplerMath.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::DoubleVector3;
using Case = std::pair<double, double>;  // mean anomaly (rad), eccentricity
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

// (M, e) pairs: M from `mean` of a fraction spread over [0, 1) (the angles' order), e from
// `eccentricity` of another, so that every mean anomaly meets every kind of orbit.
template <class Mean, class Eccentricity>
std::vector<Case> Cases(Mean mean, Eccentricity eccentricity) {
    std::vector<Case> cases(kCount);
    for (int i = 0; i < kCount; ++i)
        cases[i] = {mean(static_cast<double>((i * 37) % kCount) / kCount),
                    eccentricity(static_cast<double>((i * 11) % kCount) / kCount)};
    return cases;
}

double AnyMeanAnomaly(double u) { return 6.283 * u; }

using Solver = double (*)(double, double, int, double);

// The Newton steps a solver takes on one case, found from outside: the smallest iteration limit
// that already gives the answer of the full limit (each limit runs the same first steps).
int IterationsTaken(Solver solve, const Case& c) {
    const double full = solve(c.first, c.second, KeplerMath::kSolverIterations, KeplerMath::kSolverTolerance);
    for (int limit = 1; limit < KeplerMath::kSolverIterations; ++limit)
        if (solve(c.first, c.second, limit, KeplerMath::kSolverTolerance) == full) return limit;
    return KeplerMath::kSolverIterations;
}

void SolveBenchmark(benchmark::State& state, Solver solve, const std::vector<Case>& cases,
                    double (*residual)(double anomaly, const Case&)) {
    const uint64_t before = engine::test::AllocationCount();
    for (auto _ : state)
        for (const Case& c : cases)
            benchmark::DoNotOptimize(
                solve(c.first, c.second, KeplerMath::kSolverIterations, KeplerMath::kSolverTolerance));
    Report(state, before);
    double iterations = 0.0, unsolved = 0.0;
    for (const Case& c : cases) {
        iterations += IterationsTaken(solve, c);
        const double anomaly = solve(c.first, c.second, KeplerMath::kSolverIterations, KeplerMath::kSolverTolerance);
        if (!(std::fabs(residual(anomaly, c)) <= 1e-9 * std::fmax(std::fabs(c.first), 1e-9))) unsolved += 1.0;
    }
    state.counters["iterations"] = benchmark::Counter(iterations / kCount);
    state.counters["unsolved"] = benchmark::Counter(unsolved / kCount);
}

double EllipticResidual(double anomaly, const Case& c) { return anomaly - c.second * std::sin(anomaly) - c.first; }

double HyperbolicResidual(double anomaly, const Case& c) { return c.second * std::sinh(anomaly) - anomaly - c.first; }

void BM_SolveElliptic(benchmark::State& state) {
    static const std::vector<Case> cases = Cases(AnyMeanAnomaly, [](double u) { return 0.9 * u; });
    SolveBenchmark(state, KeplerMath::SolveKeplerEquationForOrvanta, cases, EllipticResidual);
}
BENCHMARK(BM_SolveElliptic);

void BM_SolveEllipticHighEccentricity(benchmark::State& state) {
    static const std::vector<Case> cases = Cases(AnyMeanAnomaly, [](double u) { return 1.0 - std::pow(10.0, -1.0 - 3.0 * u); });
    SolveBenchmark(state, KeplerMath::SolveKeplerEquationForOrvanta, cases, EllipticResidual);
}
BENCHMARK(BM_SolveEllipticHighEccentricity);

void BM_SolveHyperbola(benchmark::State& state) {
    static const std::vector<Case> cases = Cases([](double u) { return 4.0 * 6.283 * u - 12.0; }, [](double u) { return 1.05 + 2.0 * u; });
    SolveBenchmark(state, KeplerMath::SolveKeplerEquationForHyperbola, cases, HyperbolicResidual);
}
BENCHMARK(BM_SolveHyperbola);

void BM_SolveHyperbolaNearParabolic(benchmark::State& state) {
    // Mean anomalies from 1e-8 to 1 either way: the passage of periapsis.
    static const std::vector<Case> cases =
        Cases([](double u) { return std::copysign(std::pow(10.0, -8.0 + 16.0 * std::fabs(u - 0.5)), u - 0.5); },
              [](double u) { return 1.0 + std::pow(10.0, -7.0 + 4.0 * u); });
    SolveBenchmark(state, KeplerMath::SolveKeplerEquationForHyperbola, cases, HyperbolicResidual);
}
BENCHMARK(BM_SolveHyperbolaNearParabolic);

}  // namespace
