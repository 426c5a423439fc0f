// orvanta-tool catalogue: every entry of the part catalogue as a JSON array, in catalogue order,
// with its index, catalogue and display names, category, half-sizes (m), dry mass (kg), tank
// capacity (m^3) and content, and its behaviour components.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/World.h"
#include "engine/platform/JsonDocument.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/EngineParts.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta::tool {
namespace {

// Adds `name` if the part has a component T. The label is written by hand beside the type, so
// renaming a class does not change the JSON.
template <class T>
void Note(const engine::GameObject& part, const char* name, engine::Json& list) {
    if (part.GetComponent<T>()) list.push_back(name);
}

// The order of these lines is the order in the output, whatever order the part holds its
// components in. A new behaviour shows up only once it has a line here, and a part with none of
// them gives an empty array.
engine::Json Components(const engine::GameObject& part) {
    engine::Json list = engine::Json::array();
    Note<CommandPart>(part, "CommandPart", list);
    Note<RocketEngine>(part, "RocketEngine", list);
    Note<PropellerEngine>(part, "PropellerEngine", list);
    Note<pipeManager>(part, "pipeManager", list);
    Note<FuelTank>(part, "FuelTank", list);
    Note<Gimbal>(part, "Gimbal", list);
    Note<StageSeparator>(part, "StageSeparator", list);
    Note<Fairing>(part, "Fairing", list);
    Note<Parachute>(part, "Parachute", list);
    Note<DockingPort>(part, "DockingPort", list);
    Note<RCS>(part, "RCS", list);
    Note<Retract>(part, "Retract", list);
    Note<Wheel>(part, "Wheel", list);
    Note<StaticWheel>(part, "StaticWheel", list);
    Note<Lamp>(part, "Lamp", list);
    Note<CustomPartDrag>(part, "CustomPartDrag", list);
    Note<CustomColliderParts>(part, "CustomColliderParts", list);
    return list;
}

}  // namespace

// Takes no arguments: any argument prints the usage and returns 2.
int Catalogue(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "usage: orvanta-tool catalogue\n");
        return 2;
    }
    engine::World world;
    const auto catalogue = MakePartsCatalogue(false);
    engine::Json entries = engine::Json::array();
    for (int32_t i = 0; i < catalogue->count(); ++i) {
        // Parts, PartsType and PartsDisplayName run in parallel, so one index must fit all three.
        const size_t at = static_cast<size_t>(i);
        // A live copy, so the sizes, masses and capacities are those of a part as it is built.
        engine::GameObject& object = catalogue->Parts[at].Instantiate();
        Part& part = *object.GetComponent<Part>();
        // This has to come before the readings below, so that they describe the part after it has
        // been fitted to its own width, height and depth.
        if (part.adaptModel) part.AdaptObject(part.Width, part.Height, part.Depth);
        engine::Json entry = engine::Json::object();
        entry["index"] = i;
        // Read from the catalogue's entry and not from the copy, so the name does not depend on
        // what the copy is called.
        entry["name"] = catalogue->Parts[at].name();
        entry["category"] = catalogue->PartsType[at];
        entry["display_name"] = catalogue->PartsDisplayName[at];
        entry["size"] = {{"width", engine::ToJson(part.Width)},
                         {"height", engine::ToJson(part.Height)},
                         {"depth", engine::ToJson(part.Depth)}};
        entry["mass"] = engine::ToJson(part.DryMass());
        entry["capacity"] = engine::ToJson(part.actualVolume);
        const pipeManager* node = object.GetComponent<pipeManager>();
        // The pointer is tested first because a part may have no pipeManager. A formula is given
        // only where typeOfTank is set as well, but the key is written for every part.
        entry["fluid"] = node && node->typeOfTank ? node->fluidContent.chemical_formula : "";
        entry["components"] = Components(object);
        entries.push_back(std::move(entry));
    }
    // Printed in one go after the loop, so standard output carries a single whole array.
    std::printf("%s\n", engine::DumpJson(entries).c_str());
    return 0;
}

}  // namespace orvanta::tool
