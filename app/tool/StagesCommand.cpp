// orvanta-tool stages DESIGN [--body NAME]: the stages of a vehicle design as the stage button
// will fire them, as JSON: for each stage the part kind and count fired, the mass at ignition and
// burn-out (kg), the thrust (N), delta-v (m/s), specific impulse (s), burn time (s) and the
// thrust-to-weight ratio at the surface of the body (the home planet unless NAME is given) and at
// g0; then the totals. DESIGN is a ".build" file, or the name of a design shipped with the game.
// A design that cannot be read or an unknown body is reported on standard error, with exit code 1.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/flight/StagePlan.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/VehicleLinks.h"

namespace orvanta::tool {
namespace {

namespace fs = std::filesystem;
constexpr const char* kUsage = "usage: orvanta-tool stages DESIGN [--body NAME]";

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool stages: %s\n", message.c_str());
    return 1;
}

fs::path DesignFile(const std::string& design) {
    if (fs::exists(design)) return design;
    return engine::Paths::ShippedDataDir() / "Rockets" / "Saves" / (design + ".build");
}

engine::Json StageJson(const PlannedStage& stage) {
    engine::Json row = engine::Json::object();
    row["stage"] = stage.number;
    row["part"] = stage.partName;
    row["count"] = stage.partCount;
    row["ignitionMass"] = stage.ignitionMass;
    row["burnoutMass"] = stage.burnoutMass;
    row["thrust"] = stage.thrust;
    row["deltaV"] = stage.deltaV;
    row["isp"] = stage.isp;
    row["burnTime"] = stage.burnTime;
    row["twrSurface"] = stage.twrSurface;
    row["twrVacuum"] = stage.twrVacuum;
    return row;
}

}  // namespace

int Stages(const std::vector<std::string>& args) {
    std::string design, bodyName = kPlanHomeBody;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--body" && i + 1 < args.size()) {
            bodyName = args[++i];
        } else if (design.empty() && args[i].rfind("--", 0) != 0) {
            design = args[i];
        } else {
            std::fprintf(stderr, "%s\n", kUsage);
            return 2;
        }
    }
    if (design.empty()) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const BodyDefinition* body = FindDefinition(SolarSystemBodies(), bodyName);
    if (!body) return Fail("no body named \"" + bodyName + "\"");
    const fs::path file = DesignFile(design);
    auto read = ReadDesign(file);
    if (!read) return Fail(read.error());

    engine::World world;
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    const auto catalogue = MakePartsCatalogue(false);
    const AssemblyBuilder builder(*catalogue, nullptr);
    for (const Parts& record : read.value().Parts) builder.UpdateOrCreatePart(record);
    connectPipes();
    const StagePlan plan = PlanVehicleStages(construction.transform(), PlanSurfaceGravity(*body));

    engine::Json out = engine::Json::object();
    out["design"] = read.value().name;
    out["body"] = body->name;
    out["surfaceGravity"] = PlanSurfaceGravity(*body);
    out["launchMass"] = plan.launchMass;
    engine::Json stages = engine::Json::array();
    for (const PlannedStage& stage : plan.stages) stages.push_back(StageJson(stage));
    out["stages"] = std::move(stages);
    out["totalDeltaV"] = plan.totalDeltaV;
    out["totalBurnTime"] = plan.totalBurnTime;
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return 0;
}

}  // namespace orvanta::tool
