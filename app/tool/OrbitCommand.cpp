// orvanta-tool orbit: the game's orbit maths and solar system from the command line.
//   orbit elements --r X,Y,Z --v X,Y,Z --mu MU [--name NAME]
//   orbit propagate --r X,Y,Z --v X,Y,Z --mu MU --t T [--name NAME]
//   orbit kepler --M M --e E
//   orbit bodies
// Vectors are in the state-vector order (the pole third), SI units. Output is JSON; numbers JSON
// cannot hold are the strings "NaN", "Infinity", "-Infinity".
#include <charconv>
#include <cmath>
#include <cstdio>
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

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<engine::DoubleVector3> ParseVector(std::string_view text) {
    double parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        if ((i < 2) != (comma != std::string_view::npos)) return std::nullopt;
        const auto number = ParseNumber(text.substr(0, comma));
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
    const auto r = ParseVector(options.values.at("r"));
    const auto v = ParseVector(options.values.at("v"));
    const auto mu = ParseNumber(options.values.at("mu"));
    if (!r) error = "--r wants three numbers X,Y,Z, not '" + options.values.at("r") + "'";
    else if (!v) error = "--v wants three numbers X,Y,Z, not '" + options.values.at("v") + "'";
    else if (!mu || *mu <= 0.0) error = "--mu wants a positive number, not '" + options.values.at("mu") + "'";
    if (!error.empty()) return std::nullopt;
    if (r->magnitude() == 0.0) {
        error = "--r must not be the body's centre";
        return std::nullopt;
    }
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
    const auto t = ParseNumber(options.values.at("t"));
    if (!t) return BadArguments("--t wants a number of seconds, not '" + options.values.at("t") + "'");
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
    const auto m = ParseNumber(options.values.at("M"));
    const auto e = ParseNumber(options.values.at("e"));
    if (!m) return BadArguments("--M wants a number of radians, not '" + options.values.at("M") + "'");
    if (!e || *e < 0.0) return BadArguments("--e wants a number not below 0, not '" + options.values.at("e") + "'");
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
