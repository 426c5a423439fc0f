/*
 * Checks the JSON form of a set of orbital elements: which keys WriteElements emits, in what
 * order, and which strings take the place of infinities and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/JsonDocument.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/OrbitJson.h"

namespace orvanta {
namespace {

TEST(OrbitJson, EveryFieldByNameInOrderWithNamesForWhatJsonCannotHold) {
    OrbitalElements oe;
    oe.ReferencePlanet = "Earth";
    oe.Eccentricity = 1.5;
    oe.SemiMajorAxis = std::numeric_limits<double>::infinity();
    oe.Apoapsis = -std::numeric_limits<double>::infinity();
    oe.OrbitalPeriod = std::nan("");
    oe.OrbitX = {0.0, -1.0, 0.25};
    const engine::Json json = engine::WriteJson([&](engine::RecordSink& out) { WriteElements(out, oe); });

    // The keys are compared as a sequence, so a field that is renamed, added, dropped or moved in
    // WriteElements fails the test.
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "ReferencePlanet", "Eccentricity", "SemiMajorAxis", "SemiMinorAxis", "FocalDistance", "Periapsis",
        "Apoapsis", "Inclination", "LongitudeOfAscendingNode", "ArgumentOfPeriapsis", "EccentricAnomaly",
        "TrueAnomaly", "OrbitalPeriod", "MeanMotion", "OrbitX", "OrbitZ"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(json["ReferencePlanet"], "Earth");
    EXPECT_EQ(json["Eccentricity"], 1.5);
    EXPECT_EQ(json["SemiMajorAxis"], "Infinity");
    EXPECT_EQ(json["Apoapsis"], "-Infinity");
    EXPECT_EQ(json["OrbitalPeriod"], "NaN");
    EXPECT_EQ(json["OrbitX"]["y"], -1.0);
    EXPECT_EQ(json["OrbitX"]["z"], 0.25);
    // MeanMotion is not assigned above; it must still be written, and as a number rather than as
    // one of the strings.
    EXPECT_TRUE(json["MeanMotion"].is_number());
}

}  // namespace
}  // namespace orvanta
