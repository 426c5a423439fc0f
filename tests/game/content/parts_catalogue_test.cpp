// The part catalogue: complete, parallel lists; templates laid out as the vehicle code expects
// (flat-shaded colliders, clean tank texture coordinates, fairing halves, nodes); icons that show
// the part; and values that make a game a player can win.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/JsonDocument.h"
#include "engine/render/MeshFilter.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/EngineParts.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/CallScene.h"

namespace orvanta {
namespace {

constexpr float kEarthGravity = 9.81f;  // m/s^2 at sea level

// Each test gets a fresh world and a fresh catalogue, since the framework builds a new fixture per
// test. Read-only checks go through Template; anything that resizes, fills or places a part works
// on a copy, so the shared template keeps its values.
class Catalogue : public ::testing::Test {
protected:
    const engine::GameObject& Template(const char* name) const {
        const int32_t index = catalogue->IndexOf(name);
        // An unknown name still yields an index to read from, so the name at that index is
        // compared with the one asked for. It is an EXPECT because the ASSERT macros return
        // without a value, which a function returning a reference cannot do; the entry is
        // therefore returned even after a mismatch.
        EXPECT_EQ(catalogue->Parts[static_cast<size_t>(index)].name(), name) << "no entry " << name;
        return catalogue->Parts[static_cast<size_t>(index)].instance();
    }
    // A live copy (its components awake), resized when asked.
    Part& Copy(const char* name) {
        // Callers that need the volume or the mass of the copy call AdaptObject on it themselves,
        // with its own Width, Height and Depth.
        engine::GameObject& object = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf(name))].Instantiate();
        return *object.GetComponent<Part>();
    }
    // Full mass of a part at its template size, tanks filled.
    float FullMass(const char* name) {
        // Every call fills a new copy, so neither the template nor a copy the caller already holds
        // changes its mass.
        Part& part = Copy(name);
        // Passing the part its own dimensions leaves the size alone but works out the values that
        // follow from it. This has to come before the fill, which reads actualVolume.
        if (part.adaptModel) part.AdaptObject(part.Width, part.Height, part.Depth);
        // Only tanks are filled: an engine or a pipe part can also have a pipeManager, but without
        // typeOfTank its mass stays as it is. updateMass must follow the change of volume, or
        // actualMass would still lack the fluid.
        if (auto* node = part.GetComponent<pipeManager>(); node && node->typeOfTank) {
            node->fluidContent.volume = part.actualVolume;
            node->updateMass();
        }
        return part.actualMass;
    }

    // Declared before the catalogue, so the world is built first and, as members go in reverse
    // order, outlives the catalogue's own handle to the list.
    engine::World world;
    std::shared_ptr<PartsList> catalogue = MakePartsCatalogue();
};

TEST_F(Catalogue, ListsAreParallelAndComplete) {
    // The lists are joined by index alone: entry i of each describes the same part. One list that
    // is shorter would shift or cut off the data of the parts behind the gap. PaintTypes is not
    // per part and only has a minimum.
    const size_t n = catalogue->Parts.size();
    ASSERT_GT(n, 0u);
    EXPECT_EQ(catalogue->PartsDisplayName.size(), n);
    EXPECT_EQ(catalogue->PartsDescription.size(), n);
    EXPECT_EQ(catalogue->PartsType.size(), n);
    EXPECT_EQ(catalogue->PartsSprites.size(), n);
    EXPECT_EQ(catalogue->IsBasicPart.size(), n);
    EXPECT_GE(catalogue->PaintTypes.size(), 8u);
    EXPECT_EQ(catalogue->Parts[0].name(), "Capsule") << "what an unknown part becomes";

    std::set<std::string> names;
    for (size_t i = 0; i < n; ++i) {
        const std::string name = catalogue->Parts[i].name();
        // insert reports false in second when the name is already in the set. Names must be unique
        // because IndexOf gives a single index for a name.
        EXPECT_TRUE(names.insert(name).second) << "two entries named " << name;
        EXPECT_FALSE(catalogue->PartsDisplayName[i].empty()) << name;
        EXPECT_GT(catalogue->PartsDescription[i].size(), 20u) << name;
        const engine::GameObject& t = catalogue->Parts[i].instance();
        EXPECT_EQ(t.name(), name);
        EXPECT_EQ(t.tag(), kPartTag) << name;
        EXPECT_EQ(t.layer(), kPartLayer) << name;
        ASSERT_NE(t.GetComponent<Part>(), nullptr) << name;
        // Fatal, because the children are read by position just below, and GetChild(0) needs them
        // to exist.
        ASSERT_GE(t.transform().childCount(), 2) << name;
        const auto* collider = t.transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr) << name << ": child 0 holds the collider";
        EXPECT_GE(collider->triangles().size(), 12u) << name;
        const bool command = t.GetComponent<CommandPart>() != nullptr;
        // Comparing the two booleans checks both directions: a control part outside category 0
        // fails, and so does a part in category 0 that has no CommandPart.
        EXPECT_EQ(command, catalogue->PartsType[i] == 0) << name << ": category 0 holds the control parts";
        if (const auto* node = t.GetComponent<pipeManager>()) {
            ASSERT_GE(t.transform().childCount(), 3) << name << ": child 2 holds the pipes";
            // Reads as an implication: a part without origins passes whatever carriesPipes says,
            // while a part with origins must carry pipes.
            EXPECT_TRUE(node->originPipe.empty() || node->carriesPipes()) << name << ": only pipe parts have origins";
        }
    }
    // A lower bound on the content: further parts may be added freely, but dropping or renaming
    // one of these fails.
    for (const char* wanted :
         {"Capsule", "Capsule Large", "Probe", "Cockpit", "Module", "Fuel Tank", "Solid Fuel Tank", "N2H4 Tank",
          "Engine Small", "Engine Medium", "Engine Large", "SRB", "Propeller", "Separator", "SideSeparator", "Fairing",
          "Nose Cone", "Fin", "Wing", "Parachute", "Docking Port", "RCS", "Landing Leg", "Wheel", "Free Wheel", "Lamp",
          "Radiator", "Solar Panel", "Camera", "Fuel Line"})
        EXPECT_TRUE(names.count(wanted)) << "missing " << wanted;
}

TEST_F(Catalogue, EachKindCarriesItsBehaviour) {
    EXPECT_NE(Template("Docking Port").GetComponent<DockingPort>(), nullptr);
    EXPECT_NE(Template("Parachute").GetComponent<Parachute>(), nullptr);
    EXPECT_NE(Template("Parachute").GetComponent<CustomPartDrag>(), nullptr);
    EXPECT_NE(Template("Landing Leg").GetComponent<Retract>(), nullptr);
    EXPECT_NE(Template("Landing Leg").GetComponent<CustomColliderParts>(), nullptr);
    EXPECT_NE(Template("Solar Panel").GetComponent<Retract>(), nullptr);
    EXPECT_NE(Template("Wheel").GetComponent<Wheel>(), nullptr);
    EXPECT_NE(Template("Free Wheel").GetComponent<StaticWheel>(), nullptr);
    EXPECT_NE(Template("Lamp").GetComponent<Lamp>(), nullptr);
    EXPECT_NE(Template("Propeller").GetComponent<PropellerEngine>(), nullptr);
    EXPECT_GT(Template("Wing").GetComponent<Part>()->LiftCoefficient, Template("Fin").GetComponent<Part>()->LiftCoefficient);
    const RCS& rcs = *Template("RCS").GetComponent<RCS>();
    // The four Gas references are tested as booleans, so one that was left unset fails the line.
    EXPECT_TRUE(rcs.Gas1 && rcs.Gas2 && rcs.Gas3 && rcs.Gas4);
    const auto& separator = *Template("Separator").GetComponent<StageSeparator>();
    EXPECT_TRUE(separator.DecouplerFairing);
    EXPECT_EQ(separator.StageMaterials.size(), catalogue->PaintTypes.size()) << "a stage marking for every paint";
    const engine::Transform& halves = Template("Fairing").transform().GetChild(1);
    ASSERT_EQ(halves.childCount(), 2) << "two fairing halves under child 1";
    EXPECT_LT(halves.GetChild(1).localScale().z, 0.0f) << "the second mirrored";
    EXPECT_NE(Template("Fairing").GetComponent<Fairing>(), nullptr);

    std::map<std::string, float> engines;
    for (const char* name : {"Engine Small", "Engine Medium", "Engine Large"}) {
        const auto& engine = *Template(name).GetComponent<RocketEngine>();
        // The fuel codes pair engines with tanks. The liquid engines and the Fuel Tank both use
        // "C", the SRB and the Solid Fuel Tank both use "N", as the checks further down confirm;
        // changing a code on one side alone breaks the pair.
        EXPECT_EQ(engine.FuelType, "C");
        EXPECT_FALSE(engine.SRB);
        EXPECT_GT(engine.gimbalFactor, 0.0f) << name;
        // Collected by name so that the thrusts can be compared after the loop; the comparisons
        // are strict, so two sizes with equal thrust fail.
        engines[name] = engine.Thrust;
    }
    EXPECT_LT(engines["Engine Small"], engines["Engine Medium"]);
    EXPECT_LT(engines["Engine Medium"], engines["Engine Large"]);
    const auto& srb = *Template("SRB").GetComponent<RocketEngine>();
    EXPECT_TRUE(srb.SRB);
    EXPECT_EQ(srb.FuelType, "N");
    EXPECT_EQ(Template("Solid Fuel Tank").GetComponent<pipeManager>()->fluidContent.chemical_formula, "N");
    EXPECT_EQ(Template("Fuel Tank").GetComponent<pipeManager>()->fluidContent.chemical_formula, "C");
    EXPECT_EQ(Template("N2H4 Tank").GetComponent<pipeManager>()->fluidContent.chemical_formula, "N2H4");
    const Part& tank = *Template("Fuel Tank").GetComponent<Part>();
    EXPECT_TRUE(tank.adaptModel && tank.colorable && tank.adjustUVs);
    EXPECT_FALSE(Template("Fuel Line").GetComponent<pipeManager>()->originPipe.empty()) << "the part with pipe origins";
}

TEST_F(Catalogue, CollidersAreFlatShadedSoFacesAreFoundByTheirNormal) {
    for (const auto& entry : catalogue->Parts) {
        const auto& collider = *entry.instance().transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>();
        // The normals are read from the mesh that MeshOfCollider returns for the collider, not
        // from the visible model.
        const auto mesh = MeshOfCollider(collider);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const std::vector<int> triangles = mesh->triangles();
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            // The cross product of two edges gives the face's normal as its winding defines it, so
            // a triangle wound the wrong way round fails here too: its stored normals would point
            // against the computed one.
            const engine::Vector3 face =
                engine::Vector3::Cross(v[triangles[t + 1]] - v[triangles[t]], v[triangles[t + 2]] - v[triangles[t]]).normalized();
            // A vertex stores one normal, so faces at an angle need vertices of their own. At a
            // cube corner shared by three faces the averaged normal has a dot product of about
            // 0.58 with each face; the limit of 0.999 allows about 2.6 degrees.
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(engine::Vector3::Dot(n[triangles[t + k]], face), 0.999f)
                    << entry.name() << ": triangle " << t / 3 << " shares a vertex with another face";
        }
    }
}

TEST_F(Catalogue, TankSidesRunUpTheTextureAndCapsFaceStraightUpOrDown) {
    for (const char* name : {"Fuel Tank", "Solid Fuel Tank"}) {
        const Part& part = *Template(name).GetComponent<Part>();
        ASSERT_TRUE(part.AdaptMesh) << name;
        // AdaptMesh refers to the part of the model whose MeshFilter holds the tank's mesh, so the
        // visible surface is checked here and not the collider.
        const engine::Mesh& mesh = *part.AdaptMesh->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh();
        for (size_t i = 0; i < mesh.vertices().size(); ++i) {
            const float ny = mesh.normals()[i].y;
            // A nearly level normal marks a side vertex. Everything else has to be a cap with a y
            // of exactly 1 or -1, so a slanted normal such as 0.5 lands in the other branch and
            // fails.
            if (std::fabs(ny) < 0.1f) {
                // The sides use the texture's full height once: vertices below the mesh's origin
                // have v = 0 and the others v = 1. This relies on the origin lying between the two
                // ends.
                EXPECT_EQ(mesh.uv()[i].y, mesh.vertices()[i].y < 0.0f ? 0.0f : 1.0f) << name;
            } else {
                EXPECT_EQ(std::fabs(ny), 1.0f) << name << ": a cap";
            }
        }
    }
}

TEST_F(Catalogue, IconsShowTheParts) {
    std::set<std::string> distinct;  // the encoded pictures, as bytes
    for (size_t i = 0; i < catalogue->PartsSprites.size(); ++i) {
        const auto& texture = catalogue->PartsSprites[i].texture;
        ASSERT_NE(texture, nullptr) << catalogue->Parts[i].name();
        int opaque = 0;
        // Adds one for each pixel whose alpha is above 128, so faint edge pixels do not count as
        // part of the picture.
        for (const engine::Color32& pixel : texture->GetPixels32()) opaque += pixel.a > 128;
        const int total = texture->width() * texture->height();
        // Integer arithmetic, which is precise enough here: a 64 by 64 icon has 4096 pixels, so
        // between 410 and 3685 of them must be opaque.
        EXPECT_GT(opaque, total / 10) << catalogue->Parts[i].name() << ": the part fills the picture";
        EXPECT_LT(opaque, total * 9 / 10) << catalogue->Parts[i].name() << ": on a clear background";
        EXPECT_EQ(texture->GetPixel32(0, 0).a, 0) << catalogue->Parts[i].name();
        const std::vector<uint8_t> png = texture->EncodeToPNG();
        distinct.insert(std::string(png.begin(), png.end()));
    }
    // Identical pictures give identical bytes and collapse into one element of the set, so a
    // shared icon makes the set smaller than the list.
    EXPECT_EQ(distinct.size(), catalogue->PartsSprites.size()) << "every part has a picture of its own";
}

TEST_F(Catalogue, ValuesMakeAWinnableGame) {
    for (size_t i = 0; i < catalogue->Parts.size(); ++i) {
        const Part& part = *catalogue->Parts[i].instance().GetComponent<Part>();
        const std::string name = catalogue->Parts[i].name();
        EXPECT_GT(part.Mass, 0.0f) << name;
        EXPECT_GE(part.maximumTemperature, 600.0f) << name;
        EXPECT_LE(part.maximumTemperature, 3000.0f) << name;
        EXPECT_GT(part.collisionResistance, 0.2f) << name << ": survives a gentle touchdown (4 m/s)";
        EXPECT_LE(part.collisionResistance, 2.5f) << name;
    }
    EXPECT_GT(Template("Capsule").GetComponent<Part>()->maximumTemperature,
              Template("Parachute").GetComponent<Part>()->maximumTemperature)
        << "the capsule outlasts re-entry heat that would burn the chute";

    // Every liquid engine lifts many times its own weight at full throttle (power 10).
    for (const char* name : {"Engine Small", "Engine Medium", "Engine Large"}) {
        // Thrust is held per unit of engine power, hence the factor of 10 for full throttle.
        const float thrust = 10.0f * Template(name).GetComponent<RocketEngine>()->Thrust;
        EXPECT_GT(thrust / (FullMass(name) * kEarthGravity), 8.0f) << name;
    }

    // A capsule on one template-size fuel tank and the medium engine leaves the pad and reaches a
    // low orbit (about 3.3 km/s in our solar system, losses included) with a single stage.
    const float wet = FullMass("Capsule") + FullMass("Fuel Tank") + FullMass("Engine Medium");
    // A copy of its own, because FullMass keeps its copy to itself and actualVolume is needed here
    // to work out the fuel's mass.
    Part& tank = Copy("Fuel Tank");
    tank.AdaptObject(tank.Width, tank.Height, tank.Depth);
    const float fuel = tank.actualVolume * Template("Fuel Tank").GetComponent<pipeManager>()->fluidContent.density;
    const auto& medium = *Template("Engine Medium").GetComponent<RocketEngine>();
    // A ratio of 1 would only hover; at 1.2 the vehicle starts upwards with 0.2 g.
    EXPECT_GT(10.0f * medium.Thrust / (wet * kEarthGravity), 1.2f) << "lifts off briskly";
    const float exhaust = 10.0f * medium.Efficiency;  // m/s
    // The rocket equation: velocity change is exhaust speed times ln(wet / dry), with the dry mass
    // being wet minus fuel. If the wet mass were three times the dry mass, ln 3 is about 1.1 and
    // the exhaust would have to exceed roughly 3000 m/s.
    EXPECT_GT(exhaust * std::log(wet / (wet - fuel)), 3300.0f) << "enough velocity change for orbit";

    // Tanks carry several times their own weight.
    for (const char* name : {"Fuel Tank", "Solid Fuel Tank", "N2H4 Tank"}) {
        Part& part = Copy(name);
        if (part.adaptModel) part.AdaptObject(part.Width, part.Height, part.Depth);
        // Taken from a copy that is never filled; FullMass fills another one. A ratio of 4 means
        // the contents weigh three times as much as the empty tank.
        const float dry = part.DryMass();
        const float ratio = FullMass(name) / dry;
        EXPECT_GT(ratio, 4.0f) << name;
        EXPECT_LT(ratio, 20.0f) << name;
    }

    // A solid booster lifts itself hard and burns for over a minute.
    const auto& srb = *Template("SRB").GetComponent<RocketEngine>();
    const float booster = FullMass("Solid Fuel Tank") + FullMass("SRB");
    // The booster's Thrust is used as it stands, without the factor of 10 for engine power that
    // the liquid engines get.
    EXPECT_GT(srb.Thrust / (booster * kEarthGravity), 1.8f);
    Part& solid = Copy("Solid Fuel Tank");
    solid.AdaptObject(solid.Width, solid.Height, solid.Depth);
    const float solidFuel = solid.actualVolume * Template("Solid Fuel Tank").GetComponent<pipeManager>()->fluidContent.density;
    // Thrust divided by exhaust speed is the mass burnt per second, and fuel divided by that is
    // the burn time. With round figures, 200000 N at 2500 m/s burns 80 kg/s, so a minute takes
    // 4800 kg.
    EXPECT_GT(solidFuel / (srb.Thrust / (srb.Efficiency * 10.0f)), 60.0f) << "seconds of burn";
}

TEST_F(Catalogue, EveryEntryBuildsFromARecordInTheAssembly) {
    // VABMode is static and outlives the fixture, so a test that depends on the mode sets it
    // first.
    CallScene::VABMode = true;
    // It has to exist before the first part is built: the builder is not handed this object, yet
    // the count at the end expects every part among its children.
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    const AssemblyBuilder builder(*catalogue, engine::Material::Create("Transparent"));
    for (int32_t i = 0; i < catalogue->count(); ++i) {
        Parts record;
        record.name = catalogue->Parts[static_cast<size_t>(i)].name();
        // Ids start at 1, because 0 stands for a free link in the piping records.
        record.id = i + 1;
        record.pos = {0.0f, 3.0f * static_cast<float>(i), 0.0f};
        record.pctm.push_back({0.8f, 1.2f, 0.0f, 3});
        record.piping.push_back({});
        engine::GameObject* part = builder.UpdateOrCreatePart(record);
        ASSERT_NE(part, nullptr) << record.name;
        // A part's type is its index in the catalogue, so this also shows that the name led to the
        // right entry and not to the fallback at index 0.
        EXPECT_EQ(part->GetComponent<Part>()->type, i) << record.name;
    }
    EXPECT_EQ(construction.transform().childCount(), catalogue->count());
    // Nothing is checked afterwards: the test passes if all the parts, standing together, get
    // through one frame.
    world.Step(0.02);
}

// Every part with a fuel-flow node is saved with one pipe link per pipe origin and one per end
// point from the moment it is made, all free (0), in the assembly building and in flight.
TEST_F(Catalogue, FreshPartsSaveOneFreeLinkPerPipePoint) {
    // Counts the end points met in both modes. Without the check on it after the loops, the test
    // would also pass if no part had any.
    int endPoints = 0;
    for (const bool assembly : {false, true}) {
        CallScene::VABMode = assembly;
        for (const auto& entry : catalogue->Parts) {
            const engine::GameObject& object = entry.Instantiate();
            const pipeManager* node = object.GetComponent<pipeManager>();
            if (!node) continue;
            const Parts record = serializeDataFromPart(object);
            ASSERT_EQ(record.piping.size(), 1u) << entry.name();
            const Piping& links = record.piping[0];
            // Comparing with vectors of zeros checks the length and the content at once: a missing
            // link fails just as a link that is not free does.
            const std::vector<int32_t> origins(node->originPipe.size(), 0), ends(node->endPipe.size(), 0);
            EXPECT_EQ(links.originPipeEnd_id, origins) << entry.name();
            EXPECT_EQ(links.originPipeEnd_pipemanager_id, origins) << entry.name();
            EXPECT_EQ(links.endPipeOrigin_id, ends) << entry.name();
            EXPECT_EQ(links.endPipeOrigin_pipemanager_id, ends) << entry.name();
            endPoints += static_cast<int>(node->endPipe.size());
        }
    }
    EXPECT_GT(endPoints, 0) << "some part receives pipes";
    // In the file: plain arrays.
    const engine::Json saved = engine::ToJson(SavedRocket{"Tank", "", {serializeDataFromPart(Copy("Fuel Tank").gameObject())}});
    // The Fuel Tank has two end points, so its list is saved as two zeros and not as an empty
    // array.
    EXPECT_EQ(saved["Parts"][0]["piping"][0]["endPipeOrigin_id"], engine::Json::parse("[0, 0]"));
}

// AdaptFairing is run twice on one separator, first with a gap below the tank and then with the
// tank standing on it, so the second run must also remove the shroud made by the first.
TEST_F(Catalogue, SeparatorShroudReachesThePartAboveAGap) {
    engine::GameObject& vehicle = world.CreateGameObject("Vehicle");
    auto place = [&](const char* name, float y) -> Part& {
        engine::GameObject& object = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf(name))].Instantiate(&vehicle.transform());
        object.transform().setLocalPosition({0.0f, y, 0.0f});
        return *object.GetComponent<Part>();
    };
    Part& separator = place("Separator", 0.0f);
    Part& engine = place("Engine Medium", 0.2f + 0.75f);  // sits on the separator: no cover end
    // The separator's top is at 0.2 and the tank reaches 1 below its centre. The centre at 3.2
    // therefore puts its underside at 2.2, while the engine ends at 0.95 + 0.75 = 1.7.
    Part& tank = place("Fuel Tank", 0.2f + 2.0f + 1.0f);   // 2 m above the separator's top
    separator.id = 1;
    engine.id = 2;
    tank.id = 3;
    // Only the engine is linked. The tank across the gap has no link to the separator, so the
    // shroud has to find it by its place in the vehicle.
    separator.id_connected = {2};
    auto& stage = *separator.GetComponent<StageSeparator>();
    stage.AdaptFairing();
    const auto& mesh = stage.DecouplerFairing->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr) << "a shroud over the engine, up to the tank";
    // The highest point is measured in the shroud mesh's own space, where the expected 2.0 is the
    // distance from the separator's top at 0.2 to the tank's underside at 2.2.
    float top = 0.0f;
    for (const engine::Vector3& v : mesh->vertices()) top = std::max(top, v.y);
    EXPECT_FLOAT_EQ(top, 2.0f);
    // Fitting the shroud must leave child 0, which holds the collider, at its flat height of 0.2.
    EXPECT_EQ(separator.transform().GetChild(0).localScale(), engine::Vector3(1.0f, 0.2f, 1.0f));

    // The centre at 1.2 less the half height of 1 gives 0.2, exactly the separator's top, so no
    // gap is left. A null mesh is how a closed separator shows.
    tank.transform().setLocalPosition({0.0f, 1.2f, 0.0f});  // right on top now
    separator.id_connected = {3};
    stage.AdaptFairing();
    EXPECT_EQ(stage.DecouplerFairing->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr)
        << "a tank as wide standing on the separator closes it";
}

// The open canopy: a dome high over the parachute, open towards it and drawn from both sides,
// hanging on lines that run from the parachute to the dome's rim.
TEST_F(Catalogue, TheOpenCanopyHangsOnLinesFromTheParachuteToTheRimOfItsDome) {
    engine::GameObject& chute = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf("Parachute"))].Instantiate();
    engine::GameObject* canopy = chute.GetComponent<Parachute>()->ParachuteCloth.get();
    ASSERT_NE(canopy, nullptr);
    // The canopy is switched on and set to full scale by hand, because the distances below are
    // meant in metres for the fully open state.
    canopy->SetActive(true);
    canopy->transform().setLocalScale(engine::Vector3::one());
    // The canopy's local z axis is the one that points from the parachute to the dome, so heights
    // are measured along forward and not along world y.
    const engine::Vector3 pivot = canopy->transform().position(), up = canopy->transform().forward();
    std::vector<engine::Vector3> cloth;
    int outward = 0, inward = 0;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> lines;
    for (const engine::MeshFilter* filter : canopy->GetComponentsInChildren<engine::MeshFilter>()) {
        const engine::Transform& t = filter->transform();
        const auto& mesh = filter->sharedMesh();
        ASSERT_NE(mesh, nullptr);
        if (filter->gameObject().name() == "Line") {
            // A line's mesh runs from -0.5 to 0.5 along its local y and is stretched by its
            // transform, so these two points are its ends in world space. Lines are kept out of
            // the cloth, where they would spoil the rim height and the face counts.
            lines.push_back({t.TransformPoint({0.0f, -0.5f, 0.0f}), t.TransformPoint({0.0f, 0.5f, 0.0f})});
            continue;
        }
        const std::vector<int> triangles = mesh->triangles();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const engine::Vector3 a = t.TransformPoint(mesh->vertices()[static_cast<size_t>(triangles[i])]);
            const engine::Vector3 b = t.TransformPoint(mesh->vertices()[static_cast<size_t>(triangles[i + 1])]);
            const engine::Vector3 c = t.TransformPoint(mesh->vertices()[static_cast<size_t>(triangles[i + 2])]);
            cloth.insert(cloth.end(), {a, b, c});
            const engine::Vector3 centre = (a + b + c) / 3.0f;
            // Two metres up the axis lies beneath the dome, so the direction from there to a
            // triangle's centre points outwards through the cloth.
            const engine::Vector3 radial = (centre - pivot - up * 2.0f).normalized();  // from under the dome's middle
            // Positive when the winding faces outwards. Anything else counts as inward, including
            // a triangle without area, which would upset the equal counts expected below.
            const float facing = engine::Vector3::Dot(engine::Vector3::Cross(b - a, c - a), radial);
            (facing > 0.0f ? outward : inward) += 1;
        }
    }
    ASSERT_FALSE(cloth.empty());
    EXPECT_GT(outward, 0) << "seen from above";
    EXPECT_EQ(inward, outward) << "and from below, as many faces";
    float rim = 1e9f;
    // The rim is the lowest cloth vertex along the canopy's axis.
    for (const engine::Vector3& v : cloth) rim = std::min(rim, engine::Vector3::Dot(v - pivot, up));
    EXPECT_GT(rim, 4.0f) << "the dome hangs metres above the parachute";
    // Fatal and with a minimum, since the loop below would pass without checking anything if no
    // object were named "Line".
    ASSERT_GE(lines.size(), 8u);
    for (const auto& [from, to] : lines) {
        // A line may have been built in either direction, so the end at the pivot is looked for
        // first. If neither end is there, the next check measures the end called to and fails.
        const bool fromPivot = (from - pivot).magnitude() < 0.05f;
        const engine::Vector3 far = fromPivot ? to : from;
        EXPECT_LT(((fromPivot ? from : to) - pivot).magnitude(), 0.05f) << "a line starts at the parachute";
        float nearest = 1e9f;
        // Measures to the cloth's vertices, not its surface, so a line has to end within 5 cm of a
        // triangle's corner.
        for (const engine::Vector3& v : cloth) nearest = std::min(nearest, (v - far).magnitude());
        EXPECT_LT(nearest, 0.05f) << "and ends on the cloth";
        EXPECT_NEAR(engine::Vector3::Dot(far - pivot, up), rim, 0.05f) << "at its rim";
    }
}

}  // namespace
}  // namespace orvanta
