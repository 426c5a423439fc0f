// orvanta-tool predict: the focused spacecraft's predicted trajectory, as the map computes it.
//   predict [--data-dir D]
// Reads the world of D (the game's data root by default), puts the solar system's bodies where
// the world left them, takes the focused spacecraft's elements from its record around its planet
// and runs the map's trajectory computation on them. Prints the next change of sphere of
// influence (the body entered or left, the time to it and where it happens), the orbit after it,
// and the apsides of the current orbit, as JSON; with a planned burn in the spacecraft's record,
// the same for the trajectory after it ("planned", its times counted from now too).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "game/content/SolarSystem.h"
#include "game/map/PlannedTrajectory.h"
#include "game/map/Trajectory.h"
#include "game/orbits/ManeuverNode.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/world/WorldInfo.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage = "usage: orvanta-tool predict [--data-dir D]";

engine::Json Vector(const engine::DoubleVector3& v) { return engine::Json::array({v.x, v.y, v.z}); }

// A finite number, or null.
engine::Json Finite(double value) { return std::isfinite(value) ? engine::Json(value) : engine::Json(nullptr); }

const char* EventName(TrajectoryPrediction::Event event) {
    switch (event) {
        case TrajectoryPrediction::Event::Enter: return "enter";
        case TrajectoryPrediction::Event::Leave: return "leave";
        case TrajectoryPrediction::Event::None: break;
    }
    return "none";
}

engine::Json ElementsJson(const OrbitalElements& e) {
    engine::Json out = engine::Json::object();
    out["reference"] = e.ReferencePlanet;
    out["eccentricity"] = Finite(e.Eccentricity);
    out["semi_major_axis"] = Finite(e.SemiMajorAxis);
    out["periapsis"] = Finite(e.Periapsis);
    out["apoapsis"] = Finite(e.Apoapsis);
    out["inclination"] = Finite(e.Inclination);
    return out;
}

// The fields of one prediction: the orbit, the next change of sphere of influence (its time
// counted from now: the prediction starts `secondsFromNow` from now), the orbit after it, the
// apsides and the points drawn.
void PredictionFields(engine::Json& out, const TrajectoryPrediction& t, const OrbitalElements& elements,
                      double secondsFromNow) {
    out["reference"] = t.reference;
    out["shown"] = t.shown;
    out["elements"] = ElementsJson(elements);
    out["candidates"] = t.candidates;
    engine::Json event = engine::Json::object();
    event["kind"] = EventName(t.event);
    if (t.event != TrajectoryPrediction::Event::None) {
        event["body"] = t.eventBody;
        event["time"] = Finite(secondsFromNow + t.eventTime);
        event["position"] = Vector(t.eventPosition);
        event["refined"] = t.patched;
    }
    out["event"] = event;
    if (t.patched) {
        engine::Json patched = ElementsJson(t.patchedElements);
        patched["position"] = Vector(t.patchedPosition);
        patched["velocity"] = Vector(t.patchedVelocity);
        out["after"] = patched;
    } else {
        out["after"] = nullptr;
    }
    engine::Json apsides = engine::Json::object();
    apsides["marked"] = t.apsides;
    apsides["periapsis"] = Finite(elements.Periapsis);
    apsides["apoapsis"] = elements.Eccentricity < 1.0 ? Finite(elements.Apoapsis) : engine::Json(nullptr);
    apsides["periapsis_position"] = Vector(t.periapsisPosition);
    apsides["apoapsis_position"] = Vector(t.apoapsisPosition);
    apsides["periapsis_shown"] = t.periapsisShown;
    apsides["apoapsis_shown"] = t.apoapsisShown;
    out["apsides"] = apsides;
    out["points"] = engine::Json::object({{"trajectory", t.line0.size()}, {"after", t.line1.size()}});
}

}  // namespace

int Predict(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "--data-dir" || i + 1 >= args.size()) {
            std::fprintf(stderr, "orvanta-tool predict: %s\n%s\n",
                         args[i] == "--data-dir" ? "--data-dir needs a value" : ("unknown option " + args[i]).c_str(), kUsage);
            return 2;
        }
        engine::Paths::SetDataRoot(args[i + 1]);
    }
    const auto saved = ReadWorldInfo();
    if (!saved) {
        std::fprintf(stderr, "orvanta-tool predict: %s\n", saved.error().c_str());
        return 1;
    }
    const World& record = saved.value();
    const SpaceCrafts* focused = nullptr;
    for (const SpaceCrafts& craft : record.spacecrafts)
        if (craft.id == record.rocket_focused_id) focused = &craft;
    if (!focused) {
        std::fprintf(stderr, "orvanta-tool predict: %s: the focused spacecraft %d is not in the world\n",
                     WorldInfoPath().string().c_str(), record.rocket_focused_id);
        return 1;
    }

    // The bodies, each resuming the phase the world saved, take their places in one frame.
    engine::World world;
    BuildGameSolarSystem(world);
    std::vector<const CelestialBody*> bodies;
    CelestialBody* reference = nullptr;
    for (engine::GameObject* planet : world.FindGameObjectsWithTag(CelestialBody::kTag)) {
        CelestialBody* body = planet->GetComponent<CelestialBody>();
        if (!body) continue;
        for (const PlanetData& phase : record.planets)
            if (phase.planet_name == planet->name()) body->OE.EccentricAnomaly = phase.EccentricAnomaly;
        if (planet->name() == focused->reference_planet) reference = body;
        bodies.push_back(body);
    }
    if (!reference) {
        std::fprintf(stderr, "orvanta-tool predict: spacecraft %d is around \"%s\", which is not a body of the game\n",
                     focused->id, focused->reference_planet.c_str());
        return 1;
    }
    world.Step(0.02);

    const OrbitalElements elements = KeplerMath::FindKeplarianOrbitalElements(
        {focused->position.x, focused->position.z, focused->position.y},
        {focused->velocity.x, focused->velocity.z, focused->velocity.y}, reference->mu(), focused->reference_planet);
    const double speed = focused->state == "Landed" ? 0.0 : focused->velocity.magnitude();
    const TrajectoryPrediction t = PredictTrajectory(elements, speed, TrajectoryBodiesOf(bodies));

    engine::Json out = engine::Json::object();
    out["spacecraft"] = focused->id;
    out["name"] = focused->build_name;
    PredictionFields(out, t, elements, 0.0);
    if (focused->maneuver) {
        // The burn planned in the record, from the record's moment on.
        const SavedManeuver& m = *focused->maneuver;
        const PlannedTrajectory planned = PredictPlannedTrajectory(elements, reference->mu(), m.seconds_to_node,
                                                                   m.planned_velocity, TrajectoryBodiesOf(bodies));
        const ManeuverNode node{m.seconds_to_node, m.prograde, m.normal, m.radial};
        engine::Json plannedJson = engine::Json::object();
        plannedJson["node"] = engine::Json::object({{"seconds_to_node", m.seconds_to_node},
                                                    {"prograde", m.prograde},
                                                    {"normal", m.normal},
                                                    {"radial", m.radial},
                                                    {"delta_v", node.DeltaV()}});
        PredictionFields(plannedJson, planned.prediction, planned.elements, m.seconds_to_node);
        out["planned"] = plannedJson;
    }
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return 0;
}

}  // namespace orvanta::tool
