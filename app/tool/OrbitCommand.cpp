// orvanta-tool orbit: the game's orbit maths and solar system from the command line.
//   orbit elements --r X,Y,Z --v X,Y,Z --mu MU [--name NAME]
//   orbit propagate --r X,Y,Z --v X,Y,Z --mu MU --t T [--name NAME]
//   orbit kepler --M M --e E
//   orbit bodies
// Vectors are in the state-vector order (the pole third), SI units. Output is JSON; numbers JSON
// cannot hold are the strings "NaN", "Infinity", "-Infinity". The game's orbit maths takes mu and
// the span t as 32-bit floats: values a float cannot hold (mu not a positive normal float, t beyond
// its range) are refused, as are components of r and v that are not finite numbers.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/math/DoubleVector.h"
#include "engine/platform/JsonDocument.h"
#include "game/content/SolarSystem.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/OrbitJson.h"

namespace orvanta::tool {
namespace {

// The orbit values of game/orbits/OrbitJson.h as documents, to be placed in the reports.
engine::Json OrbitNumberJson(double value) {
    return engine::WriteJson([&](engine::RecordSink& out) { WriteOrbitNumber(out, value); });
}
engine::Json OrbitVectorJson(const engine::DoubleVector3& v) {
    return engine::WriteJson([&](engine::RecordSink& out) { WriteOrbitVector(out, v); });
}
engine::Json ElementsJson(const OrbitalElements& elements) {
    return engine::WriteJson([&](engine::RecordSink& out) { WriteElements(out, elements); });
}

constexpr const char* kUsage =
    "usage: orvanta-tool orbit elements --r X,Y,Z --v X,Y,Z --mu MU [--name NAME] | "
    "propagate --r X,Y,Z --v X,Y,Z --mu MU --t T [--name NAME] | kepler --M M --e E | bodies";

// Low orbits are reckoned a tenth of the radius above the top of the air (or above sea level).
constexpr double kLowOrbitClearance = 0.1;

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool orbit: %s\n", message.c_str());
    return 2;
}

// "OPTION VALUE: REASON", the one line a refused value gets.
std::string Refusal(const std::string& key, const std::string& value, const std::string& reason) {
    return "--" + key + " " + value + ": " + reason;
}

std::string FloatBound(const char* what, float bound) {
    char text[64];
    std::snprintf(text, sizeof text, "(%s %g)", what, static_cast<double>(bound));
    return text;
}

// Why a finite double cannot be handed to the orbit maths as a float, or empty if it can.
std::string FloatRangeProblem(double value, bool positive) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    constexpr float kSmallest = std::numeric_limits<float>::min();
    const float single = static_cast<float>(value);
    if (!std::isfinite(single)) return "beyond the range of a 32-bit float " + FloatBound("at most", kLargest);
    if (positive && !(value > 0.0)) return "must be positive";
    if (positive && !std::isnormal(single))
        return "below the smallest normal 32-bit float " + FloatBound("at least", kSmallest);
    return "";
}

std::optional<engine::DoubleVector3> ParseVector(std::string_view text) {
    double parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        if ((i < 2) != (comma != std::string_view::npos)) return std::nullopt;
        const auto number = ParseFiniteNumber(text.substr(0, comma));
        if (!number) return std::nullopt;
        parts[i] = *number;
        if (i < 2) text.remove_prefix(comma + 1);
    }
    return engine::DoubleVector3{parts[0], parts[1], parts[2]};
}

void Print(const engine::Json& json) { std::printf("%s\n", engine::DumpJson(json).c_str()); }

// The options after the subcommand: "--key value" pairs, each key one of `allowed`.
struct Options {
    std::map<std::string, std::string> values;
    std::string error;
};

Options ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& allowed) {
    Options options;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& key = args[i];
        bool known = false;
        for (const std::string& a : allowed) known = known || key == "--" + a;
        if (!known) {
            options.error = "unknown option '" + key + "' for '" + args[0] + "'";
            return options;
        }
        if (i + 1 >= args.size()) {
            options.error = key + " needs a value";
            return options;
        }
        options.values[key.substr(2)] = args[i + 1];
    }
    return options;
}

struct State {
    engine::DoubleVector3 r, v;
    double mu = 0.0;
    std::string name;
};

// --r, --v, --mu and --name, checked.
std::optional<State> ReadState(const Options& options, std::string& error) {
    State state;
    for (const char* key : {"r", "v", "mu"})
        if (!options.values.count(key)) {
            error = std::string("--") + key + " is required";
            return std::nullopt;
        }
    const std::string& rText = options.values.at("r");
    const std::string& vText = options.values.at("v");
    const std::string& muText = options.values.at("mu");
    const auto r = ParseVector(rText);
    const auto v = ParseVector(vText);
    const auto mu = ParseFiniteNumber(muText);
    if (!r) error = Refusal("r", rText, "wants three finite numbers X,Y,Z");
    else if (!v) error = Refusal("v", vText, "wants three finite numbers X,Y,Z");
    else if (!mu) error = Refusal("mu", muText, "wants a finite number");
    else if (const std::string problem = FloatRangeProblem(*mu, true); !problem.empty())
        error = Refusal("mu", muText, problem);
    else if (r->magnitude() == 0.0) error = Refusal("r", rText, "is the body's centre");
    if (!error.empty()) return std::nullopt;
    state.r = *r;
    state.v = *v;
    state.mu = *mu;
    if (options.values.count("name")) state.name = options.values.at("name");
    return state;
}

int Elements(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {"r", "v", "mu", "name"});
    if (!options.error.empty()) return BadArguments(options.error);
    std::string error;
    const auto state = ReadState(options, error);
    if (!state) return BadArguments(error);
    Print(ElementsJson(KeplerMath::FindKeplarianOrbitalElements(state->r, state->v, state->mu, state->name)));
    return 0;
}

// As the game moves a body on rails: mu and the span in single precision.
int Propagate(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {"r", "v", "mu", "t", "name"});
    if (!options.error.empty()) return BadArguments(options.error);
    std::string error;
    const auto state = ReadState(options, error);
    if (!state) return BadArguments(error);
    if (!options.values.count("t")) return BadArguments("--t is required");
    const std::string& tText = options.values.at("t");
    const auto t = ParseFiniteNumber(tText);
    if (!t) return BadArguments(Refusal("t", tText, "wants a finite number of seconds"));
    if (const std::string problem = FloatRangeProblem(*t, false); !problem.empty())
        return BadArguments(Refusal("t", tText, problem));
    const float mu = static_cast<float>(state->mu);
    OrbitalElements oe = KeplerMath::FindKeplarianOrbitalElements(state->r, state->v, mu, state->name);
    KeplerMath::OrbitalElementsAfterTime(oe, mu, static_cast<float>(*t));
    const engine::DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(oe);
    engine::Json out = engine::Json::object();
    out["elements"] = ElementsJson(oe);
    out["position"] = OrbitVectorJson(position);
    out["velocity"] = OrbitVectorJson(KeplerMath::VelocityFromOE(position, oe, mu));
    Print(out);
    return 0;
}

int Kepler(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {"M", "e"});
    if (!options.error.empty()) return BadArguments(options.error);
    if (!options.values.count("M") || !options.values.count("e")) return BadArguments("--M and --e are required");
    const auto m = ParseFiniteNumber(options.values.at("M"));
    const auto e = ParseFiniteNumber(options.values.at("e"));
    if (!m) return BadArguments(Refusal("M", options.values.at("M"), "wants a finite number of radians"));
    if (!e || *e < 0.0) return BadArguments(Refusal("e", options.values.at("e"), "wants a finite number not below 0"));
    OrbitalElements oe;
    oe.Eccentricity = *e;
    engine::Json out = engine::Json::object();
    out["MeanAnomaly"] = *m;
    out["Eccentricity"] = *e;
    out["solver"] = *e < 1.0 ? "elliptic" : "hyperbolic";
    out["EccentricAnomaly"] = OrbitNumberJson(KeplerMath::EccentricAnomalyFromMeanAnomaly(oe, *m));
    Print(out);
    return 0;
}

int Bodies(const std::vector<std::string>& args) {
    if (args.size() > 1) return BadArguments("'bodies' takes no arguments");
    const auto& bodies = SolarSystemBodies();
    engine::Json out = engine::Json::array();
    for (const BodyDefinition& row : bodies) {
        const float mass = static_cast<float>(BodyMass(row));
        const float mu = KeplerMath::GravitationalParameter(mass);
        const BodyDefinition* parent = row.orbiting.empty() ? nullptr : FindDefinition(bodies, row.orbiting);
        const double lowOrbit = row.oceanRadius + row.atmosphereHeight + kLowOrbitClearance * row.radius;
        engine::Json body = engine::Json::object();
        body["name"] = row.name;
        body["orbiting"] = row.orbiting;
        body["radius"] = row.radius;
        body["oceanRadius"] = row.oceanRadius;
        body["mass"] = engine::ToJson(mass);
        body["mu"] = engine::ToJson(mu);
        body["surfaceGravity"] = mu / (row.radius * row.radius);
        body["atmosphereHeight"] = row.atmosphereHeight;
        body["groundLevelAirDensity"] = row.groundLevelAirDensity;
        const double a = row.semiMajorAxis;
        body["orbitalPeriod"] =
            parent ? OrbitNumberJson(2.0 * std::numbers::pi *
                                     std::sqrt(a * a * a / KeplerMath::GravitationalParameter(
                                                               static_cast<float>(BodyMass(*parent)))))
                   : engine::Json(nullptr);
        body["sphereOfInfluence"] = engine::ToJson(
            parent ? static_cast<float>(LaplaceSphereOfInfluence(row, *parent)) : kRootSphereOfInfluence);
        body["lowOrbitAltitude"] = lowOrbit - row.oceanRadius;
        body["lowOrbitSpeed"] = std::sqrt(mu / lowOrbit);
        out.push_back(std::move(body));
    }
    Print(out);
    return 0;
}

}  // namespace

int Orbit(const std::vector<std::string>& args) {
    if (args.empty()) return BadArguments(std::string("a subcommand is required; ") + kUsage);
    if (args[0] == "elements") return Elements(args);
    if (args[0] == "propagate") return Propagate(args);
    if (args[0] == "kepler") return Kepler(args);
    if (args[0] == "bodies") return Bodies(args);
    return BadArguments("unknown subcommand '" + args[0] + "'; " + kUsage);
}

}  // namespace orvanta::tool
