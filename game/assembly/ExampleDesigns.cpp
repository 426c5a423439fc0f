#include "game/assembly/ExampleDesigns.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

using Place = DesignRow::Place;
using Rows = std::vector<DesignRow>;

int Add(Rows& rows, DesignRow row) {
    rows.push_back(row);
    return static_cast<int>(rows.size()) - 1;
}
int Root(Rows& rows, const char* part) { return Add(rows, {part}); }
int Above(Rows& rows, int on, const char* part) { return Add(rows, {part, Place::Above, on}); }
int Below(Rows& rows, int on, const char* part, float width = 0, float height = 0, int32_t paint = kPaintWhite) {
    return Add(rows, {part, Place::Below, on, width, height, paint});
}
void Around(Rows& rows, int on, const char* part, int count, float dy, bool outwardsAlongZ, bool upOutwards = false,
            int32_t state = 0) {
    DesignRow row{part, Place::Around, on};
    row.count = count;
    row.dy = dy;
    row.outwardsAlongZ = outwardsAlongZ;
    row.upOutwards = upOutwards;
    row.state = state;
    Add(rows, row);
}

// A first stage under `top`: separator, tank, engine and four fins along the tank's lower end.
void FirstStage(Rows& rows, int top, float tankWidth, float tankHeight, int32_t paint, const char* engine) {
    const int separator = Below(rows, top, "Separator", tankWidth, 0.0f, kPaintBlack);
    const int tank = Below(rows, separator, "Fuel Tank", tankWidth, tankHeight, paint);
    Below(rows, tank, engine);
    Around(rows, tank, "Fin", 4, 0.6f - tankHeight, true);
}

// A lander under the probe: gold tank, small engine and four legs; returns the engine's row.
int Lander(Rows& rows, int probe) {
    const int tank = Below(rows, probe, "Fuel Tank", 0.5f, 0.35f, kPaintGold);
    const int engine = Below(rows, tank, "Engine Small");
    // The legs hang from the tank's lower edge, their folded feet level with the engine's bell.
    Around(rows, tank, "Landing Leg", 4, -0.82f, false);
    return engine;
}

ExampleDesign Make(std::string name, void (*build)(Rows&)) {
    ExampleDesign design{std::move(name), {}};
    build(design.rows);
    return design;
}

const Part& TemplateOf(const PartsList& catalogue, const char* name) {
    return *catalogue.Parts[static_cast<size_t>(catalogue.IndexOf(name))].instance().GetComponent<Part>();
}

}  // namespace

const std::vector<ExampleDesign>& ExampleDesigns() {
    static const std::vector<ExampleDesign> designs = {
        Make("Sky Hopper",
             [](Rows& r) {
                 const int capsule = Root(r, "Capsule");
                 Above(r, capsule, "Parachute");
                 FirstStage(r, capsule, 1.0f, 0.5f, kPaintRed, "Engine Medium");
             }),
        Make("Orbiter Two",
             [](Rows& r) {
                 const int capsule = Root(r, "Capsule");
                 Above(r, capsule, "Parachute");
                 // Every part meets the air with its own face, so the climb loses far more than a
                 // bare budget says: slim stages, and a first stage that leaves the air fast.
                 const int separator = Below(r, capsule, "Separator", 0.6f, 0.0f, kPaintBlack);
                 const int tank = Below(r, separator, "Fuel Tank", 0.6f, 0.6f, kPaintWhite);
                 FirstStage(r, Below(r, tank, "Engine Small"), 1.0f, 3.0f, kPaintOrange, "Engine Large");
             }),
        Make("Moon Lander",
             [](Rows& r) {
                 const int probe = Root(r, "Probe");
                 const int separator = Below(r, Lander(r, probe), "Separator", 0.6f, 0.0f, kPaintBlack);
                 const int tank = Below(r, separator, "Fuel Tank", 0.8f, 0.4f, kPaintWhite);
                 FirstStage(r, Below(r, tank, "Engine Small"), 1.0f, 0.7f, kPaintWhite, "Engine Medium");
             }),
        Make("Docking Target",
             [](Rows& r) {
                 const int probe = Root(r, "Probe");
                 Above(r, probe, "Docking Port");
                 const int tank = Below(r, probe, "Fuel Tank", 0.6f, 0.3f, kPaintBlue);
                 Around(r, tank, "Solar Panel", 2, 0.0f, false);
                 FirstStage(r, Below(r, tank, "Engine Small"), 1.0f, 0.5f, kPaintWhite, "Engine Medium");
             }),
        Make("Docking Chaser",
             [](Rows& r) {
                 const int probe = Root(r, "Probe");
                 Above(r, probe, "Docking Port");
                 const int monopropellant = Below(r, probe, "N2H4 Tank");
                 const int tank = Below(r, monopropellant, "Fuel Tank", 0.6f, 0.4f, kPaintRed);
                 // The thruster blocks stand out from the tank on their +y, so that each fires
                 // along the vehicle's axis (towards and away from the target) and round it.
                 Around(r, tank, "RCS", 4, 0.2f, true, true);
                 FirstStage(r, Below(r, tank, "Engine Small"), 1.0f, 0.5f, kPaintWhite, "Engine Medium");
             }),
        Make("Mars Voyager",
             [](Rows& r) {
                 const int probe = Root(r, "Probe");
                 Above(r, probe, "Parachute");
                 const int separator = Below(r, Lander(r, probe), "Separator", 0.6f, 0.0f, kPaintBlack);
                 const int tank = Below(r, separator, "Fuel Tank", 0.9f, 0.7f, kPaintWhite);
                 FirstStage(r, Below(r, tank, "Engine Small"), 1.6f, 1.8f, kPaintOrange, "Engine Large");
             }),
        // A light probe under one canopy for drop tests from a few kilometres up: 140 kg under a full
        // canopy comes down at about 6 m/s, where the 1.3 t capsule would still hit at 18 m/s.
        Make("Return Probe",
             [](Rows& r) {
                 const int probe = Root(r, "Probe");
                 Above(r, probe, "Parachute");
             }),
        // A lander for the night side: its legs out and its two lamps lit from launch, lighting the
        // ground round it.
        Make("Night Lander",
             [](Rows& r) {
                 const int probe = Root(r, "Probe");
                 const int tank = Below(r, probe, "Fuel Tank", 0.5f, 0.35f, kPaintGold);
                 Below(r, tank, "Engine Small");
                 Around(r, tank, "Landing Leg", 4, -0.82f, false, false, 1);
                 Around(r, probe, "Lamp", 2, 0.0f, false, false, 1);
             }),
    };
    return designs;
}

std::vector<engine::GameObject*> BuildDesign(const std::vector<DesignRow>& rows, const PartsList& catalogue,
                                             const AssemblyBuilder& builder, engine::GameObject& construction) {
    std::vector<engine::GameObject*> built;
    int32_t lastId = 0;
    // The part, `side` half-heights of its own beyond `at` (0: centred on `at`).
    auto add = [&](const DesignRow& row, engine::Vector3 at, engine::Vector3 rot, engine::GameObject* attachedTo,
                   float side) -> engine::GameObject* {
        const Part& part = TemplateOf(catalogue, row.part);
        Parts record;
        record.name = row.part;
        record.id = ++lastId;
        record.id_father = -1;
        record.rot = rot;
        record.state = row.state;
        const float width = row.width > 0.0f ? row.width : part.Width;
        const float height = part.adaptModel && part.HScale && row.height > 0.0f ? row.height : part.Height;
        if (part.adaptModel || part.colorable) record.pctm.push_back({width, height, 0.0f, row.paint});
        // As every record of a part with a fuel-flow node: one free link per pipe point of the
        // catalogue entry, and tanks come out full.
        if (const pipeManager* node = part.GetComponent<pipeManager>()) record.piping.push_back(PipingOf(*node));
        record.pos = at + engine::Vector3{0.0f, side * height, 0.0f};
        engine::GameObject* object = builder.UpdateOrCreatePart(record);
        if (object && attachedTo) Utility::idConnect(*object, *attachedTo);
        return object;
    };
    auto halfHeight = [](const engine::GameObject& part) { return part.GetComponent<Part>()->Height; };
    for (const DesignRow& row : rows) {
        engine::GameObject* host = row.on >= 0 && static_cast<size_t>(row.on) < built.size() ? built[static_cast<size_t>(row.on)] : nullptr;
        const engine::Vector3 base = host ? host->transform().localPosition() : engine::Vector3{};
        switch (row.place) {
            case Place::Root:
                built.push_back(add(row, {}, {}, nullptr, 0.0f));
                break;
            case Place::Above:
                built.push_back(host ? add(row, base + engine::Vector3{0.0f, halfHeight(*host), 0.0f}, {}, host, +1.0f) : nullptr);
                break;
            case Place::Below:
                built.push_back(host ? add(row, base - engine::Vector3{0.0f, halfHeight(*host), 0.0f}, {}, host, -1.0f) : nullptr);
                break;
            case Place::Around: {
                engine::GameObject* first = nullptr;
                if (host) {
                    const float hostWidth = host->GetComponent<Part>()->Width;
                    const Part& part = TemplateOf(catalogue, row.part);
                    for (int i = 0; i < row.count; ++i) {
                        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(row.count);
                        const float radians = angle * 3.14159265f / 180.0f;
                        const engine::Vector3 out{std::sin(radians), 0.0f, std::cos(radians)};
                        const float reach = row.upOutwards ? part.Height : row.outwardsAlongZ ? part.Depth : part.Width;
                        const float yaw = row.outwardsAlongZ || row.upOutwards ? angle : std::fmod(angle + 270.0f, 360.0f);
                        // Turned 90 degrees about x, +y looks along +z before the turn round the axis.
                        const engine::Vector3 rot{row.upOutwards ? 90.0f : 0.0f, yaw, 0.0f};
                        engine::GameObject* placed = add(row, base + out * (hostWidth + reach) + engine::Vector3{0.0f, row.dy, 0.0f},
                                                         rot, host, 0.0f);
                        if (!first) first = placed;
                    }
                }
                built.push_back(first);
                break;
            }
        }
    }
    // Stand the vehicle on the floor: its lowest part's bottom at height 0.
    float bottom = 1e9f;
    for (const engine::Transform* child : construction.transform().children())
        bottom = std::min(bottom, child->localPosition().y - halfHeight(child->gameObject()));
    if (construction.transform().childCount() > 0)
        for (engine::Transform* child : construction.transform().children())
            child->setLocalPosition(child->localPosition() - engine::Vector3{0.0f, bottom, 0.0f});
    return built;
}

}  // namespace orvanta
