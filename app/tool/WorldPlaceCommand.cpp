// orvanta-tool world place: puts a spacecraft of the world on an orbit, for players, modders and tests.
//   world place ID --altitude M [--planet NAME] [--facing prograde|retrograde] [--data-dir D]
//       a circular orbit M metres above the sea of NAME (the record's own planet when left out),
//       in the planet's equator plane, starting above the longitude where the spacecraft is now
//       (the +x axis when it is not around that planet or stands on its axis), moving east.
//   world place ID --behind OTHER --distance M [--facing prograde|retrograde] [--data-dir D]
//       on OTHER's orbit, M metres behind it (OTHER's orbit followed back by the time OTHER takes
//       to fly M metres), with OTHER's velocity: the two stand still to each other, as a pair
//       about to dock.
// The nose (the vehicle's up axis, where its parts stack) points along the velocity with
// `prograde` (the default) and against it with `retrograde`; the vehicle's forward axis points
// away from the planet. So a chaser placed behind a target, nose first, and a target turned
// retrograde have their nose parts facing each other. The record's state becomes OTHER's ("Orbit"
// for an altitude), with its apsides from the game's orbit maths. World.info is replaced as a save
// replaces it (keeping the old one among the backups). Bad arguments exit with 2, a world that
// cannot be read or written, an id it does not hold, or an OTHER with no orbit to follow with 1;
// nothing is written then.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/JsonDocument.h"
#include "game/content/SolarSystem.h"
#include "game/orbits/KeplerMath.h"
#include "game/world/WorldFile.h"

namespace orvanta::tool {
namespace {

using engine::DoubleVector3;

constexpr const char* kUsage =
    "usage: orvanta-tool world place ID --altitude M [--planet NAME] [--facing prograde|retrograde] [--data-dir D]\n"
    "       orvanta-tool world place ID --behind OTHER --distance M [--facing prograde|retrograde] [--data-dir D]";

int Bad(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool world place: %s\n", message.c_str());
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool world place: %s\n", message.c_str());
    return 1;
}

std::optional<int32_t> Id(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Metres(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%g m", value);
    return text;
}

// The state vectors the orbit maths takes have the pole third; the scene has it second.
DoubleVector3 StateOrder(const DoubleVector3& v) { return {v.x, v.z, v.y}; }

struct Options {
    std::optional<int32_t> id, behind;
    std::optional<double> altitude, distance;
    std::optional<std::string> planet;
    bool retrograde = false;
};

// The options, or the line that says what is wrong with them.
std::variant<Options, std::string> Parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& key = args[i];
        if (!key.starts_with("--")) {
            if (o.id) return "one spacecraft id, got a second: " + key;
            o.id = Id(key);
            if (!o.id) return "ID " + key + ": wants a whole number";
            continue;
        }
        if (i + 1 >= args.size()) return key + " wants a value";
        const std::string& value = args[++i];
        if (key == "--altitude" || key == "--distance") {
            const std::optional<double> number = FiniteNumber(value);
            if (!number) return key + " " + value + ": wants a finite number";
            if (*number < 0.0) return key + " " + value + ": must not be negative";
            (key == "--altitude" ? o.altitude : o.distance) = number;
        } else if (key == "--behind") {
            o.behind = Id(value);
            if (!o.behind) return "--behind " + value + ": wants a spacecraft id";
        } else if (key == "--planet") {
            o.planet = value;
        } else if (key == "--facing") {
            if (value != "prograde" && value != "retrograde") return "--facing " + value + ": wants prograde or retrograde";
            o.retrograde = value == "retrograde";
        } else {
            return "unknown option " + key;
        }
    }
    if (!o.id) return "which spacecraft? (an ID is missing)";
    if (o.behind.has_value() == o.altitude.has_value())
        return "either --altitude or --behind with --distance";
    if (o.behind.has_value() != o.distance.has_value()) return "--behind and --distance go together";
    if (o.behind && o.planet) return "--planet goes with --altitude: behind OTHER the planet is OTHER's";
    if (o.behind && *o.behind == *o.id) return "a spacecraft cannot be placed behind itself";
    if (o.distance && !(*o.distance > 0.0)) return "--distance must be more than 0";
    return o;
}

// The record's rotation: its nose along `nose`, its forward axis towards `out` (made square to the nose).
engine::Vector3 Attitude(const DoubleVector3& nose, const DoubleVector3& out) {
    const DoubleVector3 forward = (out - nose * DoubleVector3::Dot(out, nose)).normalized();
    return engine::Quaternion::LookRotation(forward.toVector3(), nose.toVector3()).eulerAngles();
}

}  // namespace

int WorldPlace(const std::vector<std::string>& args) {
    const auto parsed = Parse(args);
    if (const std::string* problem = std::get_if<std::string>(&parsed)) return Bad(*problem + "\n" + kUsage);
    const Options& o = std::get<Options>(parsed);

    const std::vector<BodyDefinition>& bodies = SolarSystemBodies();
    const BodyDefinition* body = nullptr;
    if (o.planet) {
        body = FindDefinition(bodies, *o.planet);
        if (!body) {
            std::string known;
            for (const BodyDefinition& row : bodies) known += (known.empty() ? "" : ", ") + row.name;
            return Bad("there is no planet \"" + *o.planet + "\" (the bodies: " + known + ")");
        }
    }
    const std::filesystem::path path = WorldFile::InfoPath(WorldFile::kDefaultWorld);
    WorldFile::ReadResult read = WorldFile::Read(path);
    if (read.status == WorldFile::Status::Unreadable) return Fail(read.error);
    if (read.status == WorldFile::Status::Missing) return Fail("there is no world at " + path.string());
    World& world = read.world;
    auto find = [&world](int32_t id) -> SpaceCrafts* {
        for (SpaceCrafts& record : world.spacecrafts)
            if (record.id == id) return &record;
        return nullptr;
    };
    SpaceCrafts* record = find(*o.id);
    if (!record) return Fail(path.string() + " holds no spacecraft " + std::to_string(*o.id));

    DoubleVector3 position, velocity;
    std::string state = "Orbit";
    if (o.altitude) {
        if (!body) body = FindDefinition(bodies, record->reference_planet);
        if (!body) return Fail("spacecraft " + std::to_string(*o.id) + " is around \"" + record->reference_planet +
                               "\", which is no planet of the game: name one with --planet");
        const double r = body->oceanRadius + *o.altitude;
        if (r < body->radius)
            return Bad("--altitude " + Metres(*o.altitude) + ": inside " + body->name + ", whose ground stands " +
                       Metres(body->radius - body->oceanRadius) + " above its sea level");
        // Over the equator where the spacecraft is, or on the x axis.
        DoubleVector3 out{1.0, 0.0, 0.0};
        const DoubleVector3 flat{record->position.x, 0.0, record->position.z};
        if (record->reference_planet == body->name && WorldFile::HasFiniteState(*record) && flat.magnitude() > 1.0)
            out = flat.normalized();
        const double mu = KeplerMath::GravitationalParameter(static_cast<float>(BodyMass(*body)));
        position = out * r;
        // East: the planar heading's horizontal direction, (r.z, 0, -r.x).
        velocity = DoubleVector3{out.z, 0.0, -out.x} * std::sqrt(mu / r);
        record->reference_planet = body->name;
    } else {
        const SpaceCrafts* other = find(*o.behind);
        if (!other) return Fail(path.string() + " holds no spacecraft " + std::to_string(*o.behind));
        body = FindDefinition(bodies, other->reference_planet);
        const double speed = other->velocity.magnitude();
        if (!body || !WorldFile::HasFiniteState(*other) || other->state == "Landed" || !(speed > 0.0))
            return Fail("spacecraft " + std::to_string(*o.behind) + " is not on an orbit to follow (state \"" +
                        other->state + "\" around \"" + other->reference_planet + "\")");
        const float mu = KeplerMath::GravitationalParameter(static_cast<float>(BodyMass(*body)));
        OrbitalElements elements = KeplerMath::FindKeplarianOrbitalElements(StateOrder(other->position),
                                                                            StateOrder(other->velocity), mu, body->name);
        KeplerMath::OrbitalElementsAfterTime(elements, mu, static_cast<float>(-*o.distance / speed));
        position = KeplerMath::PositionFromOrbitalElements(elements);
        // OTHER's own velocity, not the orbit's there: the two stay still to each other (the
        // orbit's velocity a few metres back is turned by the arc, and would open the gap
        // sideways by a tenth of a metre every second in a low orbit).
        velocity = other->velocity;
        if (!position.isFinite())
            return Fail("the orbit of spacecraft " + std::to_string(*o.behind) + " gives no point " +
                        Metres(*o.distance) + " behind it");
        if (position.magnitude() < body->radius)
            return Fail(Metres(*o.distance) + " behind spacecraft " + std::to_string(*o.behind) +
                        " on its orbit is inside " + body->name);
        record->reference_planet = body->name;
        state = other->state;
    }

    const float mu = KeplerMath::GravitationalParameter(static_cast<float>(BodyMass(*body)));
    const OrbitalElements elements =
        KeplerMath::FindKeplarianOrbitalElements(StateOrder(position), StateOrder(velocity), mu, body->name);
    record->position = position;
    record->velocity = velocity;
    record->state = state;
    record->apogee = static_cast<float>(elements.Apoapsis);
    record->perigee = static_cast<float>(elements.Periapsis);
    const DoubleVector3 ahead = velocity.normalized();
    record->rotation = Attitude(o.retrograde ? -ahead : ahead, position.normalized());

    const SpaceCrafts placed = *record;
    if (auto written = WorldFile::Write(path, world); !written) return Fail(written.error());
    engine::Json out = engine::ToJson(placed);
    out["altitude"] = position.magnitude() - body->oceanRadius;
    out["speed"] = velocity.magnitude();
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return 0;
}

}  // namespace orvanta::tool
