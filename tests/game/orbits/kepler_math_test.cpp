/*
 * Checks orbital mechanics on the game's Earth: state vectors turned into orbital elements and
 * back, elements advanced in time, both Kepler solvers, the orbit-plane geometry, the pull of
 * gravity and the guard against values that are not numbers. A scene state goes through
 * FromSceneState into a record, OrbitalElementsAfterTime may move that record's anomaly, then the
 * position is computed, and last the velocity, which takes that position as input. Results are
 * compared with the starting state, with closed formulas or with a numerical integration. Tests
 * share only constants and tables, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "game/orbits/KeplerMath.h"
#include "tests/game/orbits/OrbitTestSupport.h"

namespace orvanta {
namespace {

using engine::DoubleVector2;
using engine::DoubleVector3;
using test::RelativeError;
using test::Swap;

constexpr double kPi = std::numbers::pi;
// Kept as a float and widened exactly wherever a double is expected, so the elements, the
// propagation and the reference integration all work with the same value.
const float kEarthMu = KeplerMath::GravitationalParameter(5.9661e22f);  // the game's Earth

// Exchanges y and z on the way in only: the functions that turn a record back into position and
// velocity already answer in the scene frame, so callers compare their results without another
// swap.
OrbitalElements FromSceneState(const DoubleVector3& r, const DoubleVector3& v, double mu = kEarthMu) {
    return KeplerMath::FindKeplarianOrbitalElements(Swap(r), Swap(v), mu, "Earth");
}

// Every number of the record, by name, for checks over all fields.
std::vector<std::pair<std::string, double>> Numbers(const OrbitalElements& oe) {
    // The order is fixed, so the lists of two records can be compared index by index. A numeric
    // field added to the record must be added here too, or the checks for NaN and for unchanged
    // fields pass it over. ReferencePlanet is text and is compared separately.
    return {{"Eccentricity", oe.Eccentricity},
            {"SemiMajorAxis", oe.SemiMajorAxis},
            {"SemiMinorAxis", oe.SemiMinorAxis},
            {"FocalDistance", oe.FocalDistance},
            {"Periapsis", oe.Periapsis},
            {"Apoapsis", oe.Apoapsis},
            {"Inclination", oe.Inclination},
            {"LongitudeOfAscendingNode", oe.LongitudeOfAscendingNode},
            {"ArgumentOfPeriapsis", oe.ArgumentOfPeriapsis},
            {"EccentricAnomaly", oe.EccentricAnomaly},
            {"TrueAnomaly", oe.TrueAnomaly},
            {"OrbitalPeriod", oe.OrbitalPeriod},
            {"MeanMotion", oe.MeanMotion},
            {"OrbitX.x", oe.OrbitX.x}, {"OrbitX.y", oe.OrbitX.y}, {"OrbitX.z", oe.OrbitX.z},
            {"OrbitZ.x", oe.OrbitZ.x}, {"OrbitZ.y", oe.OrbitZ.y}, {"OrbitZ.z", oe.OrbitZ.z}};
}

enum class Kind { Elliptic, Hyperbolic };
// Read from the inclination: up to pi/2 is prograde, from pi/2 to pi retrograde, and polar is
// exactly pi/2.
enum class Sense { Prograde, Retrograde, Polar };

// One state to be turned into elements and back, with what its orbit should look like, so that a
// row which no longer covers its intended case fails instead of passing unnoticed.
struct RoundTrip {
    const char* name;
    DoubleVector3 r;  // scene frame, m
    DoubleVector3 v;  // scene frame, m/s
    Kind kind;
    Sense sense;
    // kPi sets no limit beyond the sense itself, because the test caps the value at pi/2. 1e-8 on
    // a retrograde row asks for an inclination of at least pi - 1e-8, and 0 asks for exactly 0 or
    // exactly pi. Polar rows do not use it.
    double maxInclination;  // rad; the orbit is at most this far from the reference plane (or pi minus it)
    double tolerance;       // relative error of position and velocity
};

// States in the scene frame (y is the pole). Nearly equatorial orbits lie within 1e-9 rad of the
// reference plane; an exactly equatorial or exactly circular orbit needs the guards.
const RoundTrip kRoundTrips[] = {
    {"elliptic inclined prograde", {6.0e5, 1.0e5, 3.0e5}, {-800.0, 500.0, 2000.0}, Kind::Elliptic, Sense::Prograde, kPi, 1e-9},
    {"elliptic inclined retrograde", {6.0e5, 1.0e5, 3.0e5}, {800.0, -500.0, -2000.0}, Kind::Elliptic, Sense::Retrograde, kPi, 1e-9},
    {"elliptic eccentric (e 0.91)", {7.0e5, 2.0e5, 1.0e5}, {-300.0, 900.0, 3075.0}, Kind::Elliptic, Sense::Prograde, kPi, 1e-9},
    {"elliptic nearly parabolic (e 0.997)", {7.0e5, 2.0e5, 1.0e5}, {-300.0, 900.0, 3150.0}, Kind::Elliptic, Sense::Prograde, kPi, 1e-9},
    {"elliptic nearly equatorial prograde", {7.0e5, 1e-3, 2.0e5}, {-700.0, 1e-6, 2500.0}, Kind::Elliptic, Sense::Prograde, 1e-8, 1e-9},
    {"elliptic nearly equatorial retrograde", {7.0e5, 1e-3, 2.0e5}, {700.0, 2e-6, -2500.0}, Kind::Elliptic, Sense::Retrograde, 1e-8, 1e-9},
    {"elliptic exactly equatorial", {7.0e5, 0.0, -2.0e5}, {600.0, 0.0, 2400.0}, Kind::Elliptic, Sense::Prograde, 0.0, 1e-9},
    {"elliptic exactly equatorial retrograde", {7.0e5, 0.0, -2.0e5}, {600.0, 0.0, -2400.0}, Kind::Elliptic, Sense::Retrograde, 0.0, 1e-9},
    {"elliptic polar", {7.0e5, 1.0e5, 0.0}, {-300.0, 2300.0, 0.0}, Kind::Elliptic, Sense::Polar, kPi, 1e-9},
    {"hyperbolic inclined prograde outbound", {7.0e5, 5.0e4, 1.0e5}, {1000.0, 1500.0, 4000.0}, Kind::Hyperbolic, Sense::Prograde, kPi, 1e-9},
    {"hyperbolic inclined prograde inbound", {7.0e5, 5.0e4, 1.0e5}, {-1000.0, 1500.0, 4000.0}, Kind::Hyperbolic, Sense::Prograde, kPi, 1e-9},
    {"hyperbolic inclined retrograde", {7.0e5, 5.0e4, 1.0e5}, {1000.0, -1500.0, -4000.0}, Kind::Hyperbolic, Sense::Retrograde, kPi, 1e-9},
    {"hyperbolic nearly equatorial", {-3.0e6, 2e-3, 1.0e6}, {2500.0, 1e-6, -1500.0}, Kind::Hyperbolic, Sense::Prograde, 1e-8, 1e-9},
    {"hyperbolic polar outbound", {7.0e5, 1.0e5, 0.0}, {500.0, 4000.0, 0.0}, Kind::Hyperbolic, Sense::Polar, kPi, 1e-9},
    {"hyperbolic polar inbound", {7.0e5, 1.0e5, 0.0}, {-500.0, -4000.0, 0.0}, Kind::Hyperbolic, Sense::Polar, kPi, 1e-9},
    {"at periapsis", {7.0e5, 0.0, 0.0}, {0.0, 600.0, 2600.0}, Kind::Elliptic, Sense::Prograde, kPi, 1e-9},
    {"at apoapsis", {7.0e6, 0.0, 0.0}, {0.0, -100.0, -500.0}, Kind::Elliptic, Sense::Retrograde, kPi, 1e-9},
    // e is taken from h and a, whose rounding leaves it uncertain by about 1e-8 on a circle.
    {"circular", {7.0e5, 0.0, 0.0}, {0.0, 0.0, std::sqrt(kEarthMu / 7.0e5)}, Kind::Elliptic, Sense::Prograde, 0.0, 1e-7},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the bytes of the struct, so it must stay in the namespace of RoundTrip.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class KeplerRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Builds the elements, checks that they describe the kind of orbit the row claims, then computes
// position and velocity from them with no time passed, which must return the starting state within
// the row's tolerance.
TEST_P(KeplerRoundTrip, ElementsGiveBackThePositionAndVelocity) {
    const RoundTrip& c = GetParam();
    const OrbitalElements oe = FromSceneState(c.r, c.v);

    // The table covers what it says it covers.
    EXPECT_EQ(oe.Eccentricity < 1.0, c.kind == Kind::Elliptic) << "e = " << oe.Eccentricity;
    switch (c.sense) {
        case Sense::Prograde: EXPECT_LE(oe.Inclination, std::fmin(c.maxInclination, kPi / 2.0)); break;
        case Sense::Retrograde: EXPECT_GE(oe.Inclination, kPi - std::fmin(c.maxInclination, kPi / 2.0)); break;
        // Polar rows have no scene z in position or velocity, so the angular momentum has exactly
        // no part along the pole and the comparison needs no tolerance.
        case Sense::Polar: EXPECT_EQ(oe.Inclination, kPi / 2.0); break;
    }
    // A hyperbola never closes, so its period is deliberately NaN and is the one field excused
    // here. Infinity passes this check in any field.
    for (const auto& [field, value] : Numbers(oe))
        if (!(field == "OrbitalPeriod" && c.kind == Kind::Hyperbolic)) {
            EXPECT_FALSE(std::isnan(value)) << field;
        }
    // Both angles are kept in the half-open range from 0 to 2 pi, so a full turn must come out as
    // 0.
    EXPECT_GE(oe.LongitudeOfAscendingNode, 0.0);
    EXPECT_LT(oe.LongitudeOfAscendingNode, 2.0 * kPi);
    EXPECT_GE(oe.ArgumentOfPeriapsis, 0.0);
    EXPECT_LT(oe.ArgumentOfPeriapsis, 2.0 * kPi);
    EXPECT_EQ(oe.ReferencePlanet, "Earth");

    const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
    const DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, oe, kEarthMu);
    EXPECT_LE(RelativeError(position, c.r), c.tolerance) << "position " << position.x << ", " << position.y << ", " << position.z;
    EXPECT_LE(RelativeError(velocity, c.v), c.tolerance) << "velocity " << velocity.x << ", " << velocity.y << ", " << velocity.z;
}

// The names must stay unique after CaseName has replaced spaces and punctuation: "elliptic
// eccentric (e 0.91)" becomes elliptic_eccentric__e_0_91_, so two rows that differ only in
// punctuation would clash.
INSTANTIATE_TEST_SUITE_P(States, KeplerRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& tested) { return test::CaseName(tested.param.name); });

// Fixes the sign conventions that other code has to follow for open orbits: the semi-major axis is
// stored as a positive length, while the apoapsis is negative because there is no farthest point.
TEST(KeplerElements, HyperbolaHasPositiveAxisNegativeApoapsisAndNoPeriod) {
    const OrbitalElements oe = FromSceneState({7.0e5, 5.0e4, 1.0e5}, {1000.0, 1500.0, 4000.0});
    ASSERT_GT(oe.Eccentricity, 1.0);
    EXPECT_GT(oe.SemiMajorAxis, 0.0);
    EXPECT_LT(oe.Apoapsis, 0.0);
    EXPECT_GT(oe.Periapsis, 0.0);
    // The state is about 7.09e5 m from the centre, and no point of an orbit is closer than its
    // periapsis, so 7.2e5 bounds it with a little room.
    EXPECT_LT(oe.Periapsis, 7.2e5);  // below the current distance
    EXPECT_TRUE(std::isnan(oe.OrbitalPeriod));
    EXPECT_GT(oe.MeanMotion, 0.0);
    EXPECT_DOUBLE_EQ(oe.FocalDistance, oe.SemiMajorAxis * oe.Eccentricity);
    EXPECT_DOUBLE_EQ(oe.SemiMinorAxis, oe.SemiMajorAxis * std::sqrt(oe.Eccentricity * oe.Eccentricity - 1.0));
}

// Recomputes the derived fields from the semi-major axis and eccentricity alone. EXPECT_DOUBLE_EQ
// allows only four units in the last place, so the fields must come from the same a and e and not
// from separately rounded values.
TEST(KeplerElements, EllipseRecordIsConsistent) {
    const OrbitalElements oe = FromSceneState({6.0e5, 1.0e5, 3.0e5}, {-800.0, 500.0, 2000.0});
    const double a = oe.SemiMajorAxis, e = oe.Eccentricity;
    EXPECT_DOUBLE_EQ(oe.Periapsis, a * (1.0 - e));
    EXPECT_DOUBLE_EQ(oe.Apoapsis, a * (1.0 + e));
    EXPECT_DOUBLE_EQ(oe.FocalDistance, a * e);
    EXPECT_DOUBLE_EQ(oe.SemiMinorAxis, a * std::sqrt(1.0 - e * e));
    EXPECT_DOUBLE_EQ(oe.OrbitalPeriod, 2.0 * kPi * std::sqrt(a * a * a / kEarthMu));
    EXPECT_DOUBLE_EQ(oe.MeanMotion, std::sqrt(kEarthMu / (a * a * a)));
    // Vis-viva: the speed of the state.
    EXPECT_NEAR(KeplerMath::VelocityMagnitudeFromOrbitalElements(oe, kEarthMu, DoubleVector3(6.0e5, 1.0e5, 3.0e5).magnitude()),
                DoubleVector3(-800.0, 500.0, 2000.0).magnitude(), 1e-9);
}

// A parabola built so that |e| comes out as exactly 1: mu = 2^40, periapsis 2^19 m, speed 2^11 m/s.
TEST(KeplerElements, EccentricityVectorOfLengthOneIsAParabola) {
    // Powers of two keep the arithmetic free of rounding: v^2 / 2 = 2^21 equals mu / r = 2^40 /
    // 2^19, so the energy is exactly 0, and v^2 r / mu - 1 = 2^41 / 2^40 - 1 gives an eccentricity
    // of exactly 1.
    const double mu = std::ldexp(1.0, 40);
    // The state is written directly in the swapped order, z being the pole, so it does not go
    // through FromSceneState.
    const OrbitalElements oe = KeplerMath::FindKeplarianOrbitalElements({std::ldexp(1.0, 19), 0.0, 0.0},
                                                                        {0.0, std::ldexp(1.0, 11), 0.0}, mu, "Earth");
    EXPECT_EQ(oe.SemiMajorAxis, std::numeric_limits<double>::infinity());
    EXPECT_EQ(oe.Eccentricity, 1.0);
    EXPECT_EQ(oe.EccentricAnomaly, 0.0);
    // Guarded: the parabola's own periapsis instead of infinity minus infinity.
    EXPECT_EQ(oe.Periapsis, std::ldexp(1.0, 19));
    // No field is excused here, the period included: a parabola may hold infinities but not NaN.
    for (const auto& [field, value] : Numbers(oe)) EXPECT_FALSE(std::isnan(value)) << field;
    // Propagating it keeps a number as anomaly.
    OrbitalElements moved = oe;
    // 2^40 fits a float exactly, so the cast does not disturb the parabola.
    KeplerMath::OrbitalElementsAfterTime(moved, static_cast<float>(mu), 100.0f);
    EXPECT_TRUE(std::isfinite(moved.EccentricAnomaly));
}

struct Degenerate {
    const char* name;
    DoubleVector3 r;
    DoubleVector3 v;
};

// States the textbook formulas cannot take: no value that is not a number may come out.
const Degenerate kDegenerate[] = {
    {"radial fall", {7.0e5, 1.0e5, 0.0}, {70.0, 10.0, 0.0}},
    {"at the centre", {0.0, 0.0, 0.0}, {0.0, 0.0, 2000.0}},
    {"standing still", {7.0e5, 0.0, 0.0}, {0.0, 0.0, 0.0}},
    {"no energy", {1.0e6, 0.0, 0.0}, {0.0, 0.0, std::sqrt(2.0 * kEarthMu / 1.0e6)}},
    {"not finite", {std::numeric_limits<double>::infinity(), 0.0, 0.0}, {0.0, 0.0, 1.0}},
};

// Asks only that nothing is NaN; infinities are accepted. In the first row the velocity is 1e-4
// times the position, so there is no angular momentum and no orbit plane to derive. The period is
// excused by the eccentricity that was computed, since these rows declare no kind.
TEST(KeplerElements, DegenerateStatesGiveNumbers) {
    for (const Degenerate& c : kDegenerate) {
        const OrbitalElements oe = FromSceneState(c.r, c.v);
        for (const auto& [field, value] : Numbers(oe))
            if (!(field == "OrbitalPeriod" && oe.Eccentricity > 1.0)) {
                EXPECT_FALSE(std::isnan(value)) << c.name << ": " << field;
            }
        OrbitalElements moved = oe;
        KeplerMath::OrbitalElementsAfterTime(moved, kEarthMu, 10.0f);
        // Only the anomaly is checked after the move. A position made from the record of "at the
        // centre" is expected to contain NaN, which the KeplerNoOrbit test relies on to keep the
        // last finite state.
        EXPECT_FALSE(std::isnan(moved.EccentricAnomaly)) << c.name;
    }
}

// Long times make the solver work far from zero: 7.3 periods are about 46 rad of mean anomaly in a
// single call.
TEST(KeplerPropagation, MatchesNumericalIntegrationOverSeveralPeriods) {
    struct Case {
        const char* name;
        DoubleVector3 r, v;
        float t;  // s
    };
    const Case cases[] = {
        {"low orbit, 7.3 periods", {7.17e5, 0.0, 0.0}, {0.0, 150.0, 2352.0}, 14000.0f},
        {"inclined (e 0.70), 6.0 periods", {6.0e5, 1.0e5, 3.0e5}, {-800.0, 500.0, 3000.0}, 60000.0f},
        {"eccentric (e 0.83), 3.6 periods", {7.0e5, 2.0e5, 1.0e5}, {-300.0, 900.0, 3000.0}, 100000.0f},
        {"retrograde, 3.6 periods", {6.0e5, 1.0e5, 3.0e5}, {800.0, -500.0, -2000.0}, 5000.0f},
        {"hyperbolic flyby", {-3.0e6, 2.0e5, 1.0e6}, {2500.0, 100.0, -1500.0}, 4000.0f},
    };
    for (const Case& c : cases) {
        OrbitalElements oe = FromSceneState(c.r, c.v);
        // Gravity of a point mass is the same in any axis order, so the reference integrates the
        // scene state unswapped and its result is compared directly.
        const test::TwoBodyState reference = test::IntegrateTwoBody({c.r, c.v}, kEarthMu, c.t);
        KeplerMath::OrbitalElementsAfterTime(oe, kEarthMu, c.t);
        const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
        const DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, oe, kEarthMu);
        EXPECT_LE(RelativeError(position, reference.position), 1e-9) << c.name;
        EXPECT_LE(RelativeError(velocity, reference.velocity), 1e-9) << c.name;
    }
}

// The way the game moves things: one physics step of 0.02 s at the highest time warp after another.
TEST(KeplerPropagation, ManySmallStepsMatchNumericalIntegration) {
    const DoubleVector3 r{7.17e5, 0.0, 0.0}, v{0.0, 300.0, 2400.0};
    OrbitalElements oe = FromSceneState(r, v);
    const int steps = 100;
    // 200 s a step, so 100 steps cover 20000 s, more than nine periods of this orbit. Each step
    // starts from the anomaly the last one left, so the final comparison also bounds the error
    // that builds up.
    const float step = 0.02f * 10000.0f;
    for (int i = 0; i < steps; ++i) KeplerMath::OrbitalElementsAfterTime(oe, kEarthMu, step);
    // Widens the float step before multiplying, so the reference runs for exactly the time the
    // loop added up.
    const test::TwoBodyState reference = test::IntegrateTwoBody({r, v}, kEarthMu, steps * static_cast<double>(step));
    EXPECT_LE(RelativeError(KeplerMath::PositionFromOrbitalElements(oe), reference.position), 1e-9);
}

// The anomaly runs backwards: time going forward lowers it, for prograde, retrograde and
// hyperbolic motion alike. The three velocities give one orbit of each sort from the same
// position.
TEST(KeplerPropagation, AnomalyDecreasesAsTimeAdvancesAndIsNeverWrapped) {
    for (const DoubleVector3& v : {DoubleVector3{-800.0, 500.0, 2000.0}, DoubleVector3{800.0, -500.0, -2000.0},
                                   DoubleVector3{1000.0, 1500.0, 4000.0}}) {
        OrbitalElements oe = FromSceneState({6.0e5, 1.0e5, 3.0e5}, v);
        const double start = oe.EccentricAnomaly;
        double previous = start;
        for (int i = 0; i < 50; ++i) {
            // Position and velocity have to be taken before the step. At 60 s the body covers a
            // small part of its orbit, so its displacement still points along the old velocity;
            // with steps near half a period the dot product would say nothing about direction.
            const DoubleVector3 before = KeplerMath::PositionFromOrbitalElements(oe);
            const DoubleVector3 velocity = KeplerMath::VelocityFromOE(before, oe, kEarthMu);
            KeplerMath::OrbitalElementsAfterTime(oe, kEarthMu, 60.0f);
            EXPECT_LT(oe.EccentricAnomaly, previous);
            // Moving forward: along the velocity the orbit gives.
            EXPECT_GT(DoubleVector3::Dot(KeplerMath::PositionFromOrbitalElements(oe) - before, velocity), 0.0);
            previous = oe.EccentricAnomaly;
        }
        if (oe.Eccentricity < 1.0) {
            // 3000 s is more than one period: the anomaly went below 0 and stays there.
            ASSERT_LT(oe.OrbitalPeriod, 3000.0);
            // The mean anomaly falls by exactly 2 pi per period, but the eccentric anomaly differs
            // from it by up to e. With e about 0.2 at both ends the gap can reach 0.4, hence the
            // tolerance of 0.5.
            EXPECT_NEAR(oe.EccentricAnomaly, start - 2.0 * kPi * 3000.0 / oe.OrbitalPeriod, 0.5);
            EXPECT_LT(oe.EccentricAnomaly, 0.0);
        }
    }
}

TEST(KeplerPropagation, ChangesOnlyTheAnomalyAndIgnoresTheStoredMeanMotion) {
    OrbitalElements oe = FromSceneState({6.0e5, 1.0e5, 3.0e5}, {-800.0, 500.0, 2000.0});
    OrbitalElements reference = oe;
    KeplerMath::OrbitalElementsAfterTime(reference, kEarthMu, 500.0f);
    // At 1 rad/s, 500 s would turn the orbit by 500 rad instead of about 2.25, so use of the
    // stored field could not go unnoticed.
    oe.MeanMotion = 1.0;  // a stale value must not matter
    // Copied after the stale value is set, so the loop below also proves that propagation does not
    // repair MeanMotion.
    const OrbitalElements before = oe;
    KeplerMath::OrbitalElementsAfterTime(oe, kEarthMu, 500.0f);
    EXPECT_EQ(oe.EccentricAnomaly, reference.EccentricAnomaly);
    const auto a = Numbers(before), b = Numbers(oe);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].first != "EccentricAnomaly") {
            // Exact equality works because this orbit is an ellipse; the NaN period of a hyperbola
            // would not equal itself.
            EXPECT_EQ(a[i].second, b[i].second) << a[i].first;
        }
    EXPECT_EQ(oe.ReferencePlanet, before.ReferencePlanet);
}

TEST(KeplerSolvers, SolveKeplersEquation) {
    for (double e : {0.0, 0.1, 0.5, 0.9, 0.97}) {
        for (double m : {-20.0, -3.0, -0.5, 0.0, 1e-4, 1.0, 3.1, 6.0, 100.0}) {
            const double anomaly = KeplerMath::SolveKeplerEquationForOrvanta(m, e, 15, 1e-6);
            // Puts the result back into Kepler's equation. The residual may be far below the 1e-6
            // step tolerance because Newton's error shrinks roughly with the square of the last
            // step.
            EXPECT_NEAR(anomaly - e * std::sin(anomaly), m, 1e-10) << "e " << e << ", M " << m;
        }
    }
    for (double e : {1.0001, 1.1, 2.0, 10.0}) {
        for (double m : {-500.0, -2.0, -1e-3, 0.0, 0.5, 5.0, 5000.0}) {
            const double anomaly = KeplerMath::SolveKeplerEquationForHyperbola(m, e, 15, 1e-6);
            // The residual is relative for large mean anomalies, where sinh and its rounding grow:
            // M = 5000 allows 5e-7. Below 1 it stays absolute, so M = 0 does not divide by zero.
            EXPECT_NEAR((e * std::sinh(anomaly) - anomaly - m) / std::fmax(1.0, std::fabs(m)), 0.0, 1e-10)
                << "e " << e << ", M " << m;
        }
    }
}

TEST(KeplerSolvers, StopAtTheIterationLimitWithTheLastIterate) {
    // A limit of n + 1 gives one more Newton step from the iterate a limit of n gives.
    const double m = 1.0, e = 0.5;
    // Takes the one-step result as given and works out the second step by hand, so the comparison
    // does not depend on the solver's first guess. It does need that first step to exceed 1e-6, or
    // the solver would stop before the second.
    const double one = KeplerMath::SolveKeplerEquationForOrvanta(m, e, 1, 1e-6);
    EXPECT_DOUBLE_EQ(KeplerMath::SolveKeplerEquationForOrvanta(m, e, 2, 1e-6),
                     one - (one - e * std::sin(one) - m) / (1.0 - e * std::cos(one)));
    const double eh = 2.0;
    const double oneH = KeplerMath::SolveKeplerEquationForHyperbola(m, eh, 1, 1e-6);
    EXPECT_DOUBLE_EQ(KeplerMath::SolveKeplerEquationForHyperbola(m, eh, 2, 1e-6),
                     oneH - (eh * std::sinh(oneH) - oneH - m) / (eh * std::cosh(oneH) - 1.0));
    // Mirrored input must give the mirrored iterate even after one step, so the starting guess has
    // to be odd in M as well.
    EXPECT_DOUBLE_EQ(KeplerMath::SolveKeplerEquationForHyperbola(-m, eh, 1, 1e-6), -oneH);
    // One step is not yet the answer: the limit cut the iteration short.
    EXPECT_GT(std::fabs(one - KeplerMath::SolveKeplerEquationForOrvanta(m, e, 15, 1e-12)), 1e-9);
    // A loose tolerance stops early: the result is the iterate whose step fell below it.
    const double loose = KeplerMath::SolveKeplerEquationForOrvanta(m, e, 15, 0.5);
    const double tight = KeplerMath::SolveKeplerEquationForOrvanta(m, e, 15, 1e-12);
    EXPECT_GT(std::fabs(loose - tight), 1e-9);
}

TEST(KeplerSolvers, MeanAnomalyAndBack) {
    OrbitalElements ellipse;
    ellipse.Eccentricity = 0.3;
    ellipse.EccentricAnomaly = -7.5;  // anomalies are not wrapped
    const double m = KeplerMath::MeanAnomalyFromEccentricAnomaly(ellipse);
    // Gives about -7.22. Since -7.5 lies more than a full turn below 0, a conversion that wrapped
    // the angle would return about -1.22 on the way back and fail.
    EXPECT_DOUBLE_EQ(m, -7.5 - 0.3 * std::sin(-7.5));
    EXPECT_NEAR(KeplerMath::EccentricAnomalyFromMeanAnomaly(ellipse, m), -7.5, 1e-10);

    OrbitalElements hyperbola;
    hyperbola.Eccentricity = 1.5;
    hyperbola.EccentricAnomaly = -2.0;
    const double mh = KeplerMath::MeanAnomalyFromEccentricAnomaly(hyperbola);
    // The hyperbolic form is e sinh(H) - H, so the + 2.0 is minus the anomaly of -2; the result is
    // about -3.44.
    EXPECT_DOUBLE_EQ(mh, 1.5 * std::sinh(-2.0) + 2.0);
    EXPECT_NEAR(KeplerMath::EccentricAnomalyFromMeanAnomaly(hyperbola, mh), -2.0, 1e-10);

    // An eccentricity that is not a number goes to the hyperbolic solver, and gives no number.
    OrbitalElements broken;
    broken.Eccentricity = std::nan("");
    EXPECT_TRUE(std::isnan(KeplerMath::EccentricAnomalyFromMeanAnomaly(broken, 1.0)));
}

TEST(KeplerGeometry, OrbitPlaneMappingAndBasis) {
    OrbitalElements oe;
    oe.Inclination = 0.4;
    oe.LongitudeOfAscendingNode = 1.1;
    oe.ArgumentOfPeriapsis = 2.3;
    // The basis is stored in the record and does not follow the angles by itself: it has to be set
    // again after the inclination changes, as further down, before anything is mapped with it.
    KeplerMath::SetOrbitBasis(oe);
    EXPECT_NEAR(oe.OrbitX.magnitude(), 1.0, 1e-15);
    EXPECT_NEAR(oe.OrbitZ.magnitude(), 1.0, 1e-15);
    EXPECT_NEAR(DoubleVector3::Dot(oe.OrbitX, oe.OrbitZ), 0.0, 1e-15);
    EXPECT_EQ(oe.OrbitZ.y, 0.0);  // the line of nodes lies in the reference plane
    // OrbitX lies in the orbit plane at right angles to the line of nodes, so its part along the
    // pole depends on the inclination alone, here about -0.389.
    EXPECT_NEAR(oe.OrbitX.y, -std::sin(0.4), 1e-15);

    const DoubleVector2 p{1234.5, -678.25};
    const DoubleVector2 back = KeplerMath::WorldToOrbitPosition(KeplerMath::OrbitToWorldPosition(p, oe), oe);
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);

    const DoubleVector2 turned = KeplerMath::RotateRadians2({1.0, 0.0}, kPi / 2.0);
    // A positive angle turns counterclockwise: a quarter turn takes +x to +y.
    EXPECT_NEAR(turned.x, 0.0, 1e-15);
    EXPECT_NEAR(turned.y, 1.0, 1e-15);

    // Retrograde basis: k is negative beyond pi/2.
    oe.Inclination = 2.5;
    KeplerMath::SetOrbitBasis(oe);
    EXPECT_NEAR(oe.OrbitX.x, std::cos(2.5) * std::sin(1.1), 1e-15);
}

TEST(KeplerGeometry, ClosedOrbitDrawingFormula) {
    OrbitalElements oe = FromSceneState({6.0e5, 1.0e5, 3.0e5}, {-800.0, 500.0, 2000.0});
    const DoubleVector3 now = KeplerMath::PositionFromOrbitalElements(oe);
    const DoubleVector3 same = KeplerMath::PositionFromEllipticalOrbitalElementsEA(oe, oe.EccentricAnomaly);
    const DoubleVector3 loop = KeplerMath::PositionFromEllipticalOrbitalElementsEA(oe, oe.EccentricAnomaly - 2.0 * kPi);
    // Exact equality: for an ellipse at its current anomaly, the drawn curve and the body must
    // give the same bits. One full turn away only 1e-12 is asked, because 2 pi itself is rounded.
    EXPECT_EQ(now, same);
    EXPECT_LE(RelativeError(loop, now), 1e-12);
    // Periapsis at E = 0 (the textbook value too), apoapsis at pi.
    EXPECT_NEAR(KeplerMath::PositionFromEllipticalOrbitalElementsEA(oe, 0.0).magnitude(), oe.Periapsis, 1e-6);
    EXPECT_NEAR(KeplerMath::PositionFromEllipticalOrbitalElementsEA(oe, kPi).magnitude(), oe.Apoapsis, 1e-6);
}

TEST(KeplerGeometry, VelocityAtTheAxesOfTheConic) {
    OrbitalElements oe = FromSceneState({6.0e5, 1.0e5, 3.0e5}, {-800.0, 500.0, 2000.0});
    // In the orbit plane the focus is the origin and the ellipse's centre lies at X = c. Periapsis
    // is therefore at X = c - a, at a distance of a - c, and the ends of the minor axis are at X =
    // c.
    const double a = oe.SemiMajorAxis, b = oe.SemiMinorAxis, c = oe.FocalDistance;
    const double s = [&](double r) { return std::sqrt(kEarthMu * (2.0 / r - 1.0 / a)); }(a - c);
    // Periapsis (X = c - a, Qy = 0, Qx < 0): moving towards -Y.
    const DoubleVector2 atPeriapsis = KeplerMath::VelocityTrajectoryPlane({c - a, 0.0}, oe, kEarthMu);
    EXPECT_NEAR(atPeriapsis.x, 0.0, 1e-12);
    EXPECT_NEAR(atPeriapsis.y, -s, 1e-9);
    // End of the minor axis (Qx = 0, Qy = b > 0): moving towards -X.
    const DoubleVector2 atMinor = KeplerMath::VelocityTrajectoryPlane({c, b}, oe, kEarthMu);
    // The distance there is sqrt(c^2 + b^2) = a, so vis-viva reduces to sqrt(mu (2 / a - 1 / a)) =
    // sqrt(mu / a).
    EXPECT_NEAR(atMinor.x, -std::sqrt(kEarthMu / a), 1e-9);
    EXPECT_NEAR(atMinor.y, 0.0, 1e-12);

    OrbitalElements h = FromSceneState({7.0e5, 5.0e4, 1.0e5}, {1000.0, 1500.0, 4000.0});
    // Vis-viva with a plus sign, because a hyperbola's semi-major axis is stored as a positive
    // length.
    const double sh = std::sqrt(kEarthMu * (2.0 / h.Periapsis + 1.0 / h.SemiMajorAxis));
    const DoubleVector2 atHyperbolaPeriapsis = KeplerMath::VelocityTrajectoryPlane({-h.Periapsis, 0.0}, h, kEarthMu);
    EXPECT_NEAR(atHyperbolaPeriapsis.x, 0.0, 1e-12);
    EXPECT_NEAR(atHyperbolaPeriapsis.y, -sh, 1e-9);
}

TEST(KeplerGravity, PointsToTheCentreWithGMOverRSquared) {
    const double mass = 5.9661e22;
    // The components are 3, -4 and 12 times 1e5, so the distance is exactly 1.3e6 m and the pull
    // about 2.36 m/s^2.
    const DoubleVector3 r{3.0e5, -4.0e5, 1.2e6};
    const DoubleVector3 a = KeplerMath::GravitationalAcceleration(r, mass);
    const double expected = mass * static_cast<double>(KeplerMath::G) / r.sqrMagnitude();
    EXPECT_NEAR(a.magnitude(), expected, expected * 1e-15);
    EXPECT_NEAR(DoubleVector3::Dot(a.normalized(), r.normalized()), -1.0, 1e-15);
    // At the centre the pull has no direction.
    EXPECT_EQ(KeplerMath::GravitationalAcceleration({0.0, 0.0, 0.0}, mass), DoubleVector3::zero());
}

TEST(KeplerSafeReplace, ReplacesVectorsWithANotANumberComponent) {
    const DoubleVector3 fallback{1.0, 2.0, 3.0};
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(KeplerMath::safeReplaceVector3({4.0, 5.0, 6.0}, fallback), DoubleVector3(4.0, 5.0, 6.0));
    // One NaN in any component replaces the whole vector; sound components are not mixed with
    // those of the fallback.
    EXPECT_EQ(KeplerMath::safeReplaceVector3({nan, 5.0, 6.0}, fallback), fallback);
    EXPECT_EQ(KeplerMath::safeReplaceVector3({4.0, nan, 6.0}, fallback), fallback);
    EXPECT_EQ(KeplerMath::safeReplaceVector3({4.0, 5.0, nan}, fallback), fallback);
    // Infinities pass through unchanged, so a record without an orbit has to produce NaN, not
    // infinity, for this guard to keep the last state.
    EXPECT_EQ(KeplerMath::safeReplaceVector3({inf, -inf, 6.0}, fallback), DoubleVector3(inf, -inf, 6.0));
}

}  // namespace
}  // namespace orvanta
