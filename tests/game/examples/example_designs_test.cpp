// The example designs shipped with the game: each flies its mission by the numbers of the part
// catalogue and the solar system, and each thumbnail is the game's own picture of it.
//
// The flight arithmetic: the design is built in an assembly area from its file (as loading it in
// the assembly building does) and cut at its separators into sections. The sections furthest
// from the command part burn and drop first (sections as far away burn together). A stage's
// engines burn the propellant of its own tanks at full power; each phase of the mission needs its
// delta-v plus 10 %, flown stage after stage with the rocket equation (exhaust speed 10 x
// Efficiency, thrust 10 x Thrust, a solid rocket its Thrust). Before a landing every stage
// without legs is dropped, fuel or not, and the stage that lands must lift 1.3 times its weight
// there; at lift-off the first stage must lift 1.3 times the whole vehicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Png.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/flight/EngineParts.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"
#include "game/world/ThumbTaker.h"
#include "tests/support/GraphicsScene.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

constexpr double kMargin = 1.1;     // every phase needs 10 % more than its delta-v
constexpr double kMinimumTwr = 1.3;  // at lift-off and at touchdown

const fs::path kShipped = ORVANTA_SOURCE_ASSETS;

// --- the solar system -------------------------------------------------------------------------

const BodyDefinition& Body(const std::string& name) {
    for (const BodyDefinition& body : SolarSystemBodies())
        if (body.name == name) return body;
    ADD_FAILURE() << "no body " << name;
    return SolarSystemBodies().front();
}
double Mu(const BodyDefinition& body) { return body.surfaceGravity * body.radius * body.radius; }
double CircularSpeed(const BodyDefinition& body, double r) { return std::sqrt(Mu(body) / r); }
// Low orbits: Earth's at 80 km, the airless Moon's at 10 km, Mars's 10 km above its air.
double LowOrbit(const BodyDefinition& body) {
    return body.name == "Earth" ? body.oceanRadius + 80000.0 : body.oceanRadius + body.atmosphereHeight + 10000.0;
}

// From a low orbit around `from` onto a Hohmann transfer to `to`, which circles the same parent
// as `from` or circles `from` itself: the burn out of the low orbit, and the burn into a low
// orbit at arrival.
struct Transfer {
    double departure, capture;
};
Transfer Hohmann(const BodyDefinition& from, const BodyDefinition& to) {
    const bool moonOfFrom = to.orbiting == from.name;
    const BodyDefinition& centre = moonOfFrom ? from : Body(from.orbiting);
    const double r1 = moonOfFrom ? LowOrbit(from) : from.semiMajorAxis, r2 = to.semiMajorAxis;
    const double v1 = CircularSpeed(centre, r1), v2 = CircularSpeed(centre, r2);
    const double periapsisSpeed = v1 * std::sqrt(2.0 * r2 / (r1 + r2));
    const double apoapsisSpeed = periapsisSpeed * r1 / r2;
    const double arrivalExcess = v2 - apoapsisSpeed;
    auto fromExcess = [](const BodyDefinition& body, double excess) {
        const double r = LowOrbit(body);
        return std::sqrt(excess * excess + 2.0 * Mu(body) / r) - CircularSpeed(body, r);
    };
    return {moonOfFrom ? periapsisSpeed - v1 : fromExcess(from, periapsisSpeed - v1), fromExcess(to, arrivalExcess)};
}

// --- the vehicle ------------------------------------------------------------------------------

struct Stage {
    double dryMass = 0.0;     // kg, with the propellant its engines do not burn
    double propellant = 0.0;  // kg its engines burn
    double thrust = 0.0;      // N at full power
    double massFlow = 0.0;    // kg/s at full power
    bool legs = false;
    double exhaustSpeed() const { return thrust / massFlow; }
};

struct Vehicle {
    std::vector<Stage> stages;  // in firing order; the last holds the command part
    std::set<std::string> parts;
    double mass() const {
        double m = 0.0;
        for (const Stage& s : stages) m += s.dryMass + s.propellant;
        return m;
    }
};

// The example's parts as the assembly building builds them, cut into stages.
class ExampleFlight : public ::testing::Test {
protected:
    void SetUp() override { CallScene::VABMode = true; }

    Vehicle Build(const std::string& name) {
        auto design = ReadDesign(kShipped / "Rockets" / "Saves" / (name + ".build"));
        EXPECT_TRUE(design.ok()) << (design.ok() ? "" : design.error());
        Vehicle vehicle;
        if (!design.ok()) return vehicle;
        // An empty area: parts of an earlier example would otherwise be updated in place by id.
        for (engine::Transform* part : std::vector<engine::Transform*>(construction.transform().children())) {
            part->gameObject().SetActive(false);
            part->SetParent(nullptr, true);
            world.Destroy(part->gameObject());
        }
        const AssemblyBuilder builder(*catalogue, nullptr);
        std::map<int32_t, const Parts*> records;
        std::map<int32_t, engine::GameObject*> objects;
        for (const Parts& record : design.value().Parts) {
            records[record.id] = &record;
            objects[record.id] = builder.UpdateOrCreatePart(record);
            vehicle.parts.insert(record.name);
        }
        auto isSeparator = [&](int32_t id) { return objects[id]->GetComponent<StageSeparator>() != nullptr; };

        // Sections: parts joined without a separator between them. Their depth counts the
        // separators between them and the command part (the first part of the file). A separator
        // stays with the section nearer the command part (the heavier choice for the stages
        // above it); the parts beyond it start a new section.
        std::map<int32_t, int> sectionOf;
        std::vector<int> sectionDepth;
        std::vector<std::pair<int32_t, int>> starts{{design.value().Parts.front().id, 0}};
        for (size_t next = 0; next < starts.size(); ++next) {
            const auto [start, depth] = starts[next];
            if (sectionOf.count(start)) continue;
            const int section = static_cast<int>(sectionDepth.size());
            sectionDepth.push_back(depth);
            sectionOf[start] = section;
            std::vector<int32_t> members{start};
            while (!members.empty()) {
                const int32_t id = members.back();
                members.pop_back();
                for (int32_t neighbour : records[id]->id_connected) {
                    if (!records.count(neighbour) || sectionOf.count(neighbour)) continue;
                    if (isSeparator(id)) {
                        starts.push_back({neighbour, depth + 1});
                    } else {
                        sectionOf[neighbour] = section;
                        members.push_back(neighbour);
                    }
                }
            }
        }
        EXPECT_EQ(sectionOf.size(), records.size()) << name << ": every part hangs together";

        const int deepest = *std::max_element(sectionDepth.begin(), sectionDepth.end());
        auto stageOf = [&](int32_t id) { return static_cast<size_t>(deepest - sectionDepth[static_cast<size_t>(sectionOf[id])]); };
        vehicle.stages.resize(static_cast<size_t>(deepest) + 1);
        std::vector<std::set<std::string>> burns(vehicle.stages.size());  // the fuels each stage burns
        for (const auto& [id, object] : objects)
            if (const RocketEngine* engine = object->GetComponent<RocketEngine>()) {
                Stage& stage = vehicle.stages[stageOf(id)];
                const double thrust = engine->SRB ? engine->Thrust : 10.0 * engine->Thrust;
                stage.thrust += thrust;
                stage.massFlow += thrust / (10.0 * engine->Efficiency);
                burns[stageOf(id)].insert(engine->FuelType);
            }
        for (const auto& [id, object] : objects) {
            Stage& stage = vehicle.stages[stageOf(id)];
            const Part* part = object->GetComponent<Part>();
            stage.dryMass += part->DryMass();
            stage.legs = stage.legs || records[id]->name == "Landing Leg";
            // The flight takes the tanks as the file holds them.
            for (const FluidContent& fluid : records[id]->fluid) {
                EXPECT_NEAR(fluid.volume, part->actualVolume, 1e-3f) << name << ": tank " << id << " is saved full";
                (burns[stageOf(id)].count(fluid.chemical_formula) ? stage.propellant : stage.dryMass) += fluid.fluidMass();
            }
        }
        return vehicle;
    }

    engine::World world;
    std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
};

struct Phase {
    std::string what;
    double deltaV = 0.0;          // m/s, before the margin
    double surfaceGravity = 0.0;  // m/s^2: lift-off or touchdown there (thrust checked)
    bool landing = false;
};

// Flies the phases in order; fails the test with the phase it cannot fly. Returns the delta-v
// left in the stages still attached after the last phase.
double Fly(const std::string& name, Vehicle vehicle, const std::vector<Phase>& phases) {
    double mass = vehicle.mass();
    size_t s = 0;
    auto drop = [&] {
        mass -= vehicle.stages[s].dryMass + vehicle.stages[s].propellant;
        ++s;
    };
    for (const Phase& phase : phases) {
        if (phase.landing)
            while (s < vehicle.stages.size() && !vehicle.stages[s].legs) drop();
        if (s >= vehicle.stages.size()) {
            ADD_FAILURE() << name << ": nothing left to fly \"" << phase.what << "\"";
            return 0.0;
        }
        if (phase.surfaceGravity > 0.0) {
            EXPECT_GT(vehicle.stages[s].thrust / (mass * phase.surfaceGravity), kMinimumTwr)
                << name << ": thrust-to-weight at the start of \"" << phase.what << "\"";
        }
        double need = phase.deltaV * kMargin;
        while (need > 0.0) {
            if (s >= vehicle.stages.size() || vehicle.stages[s].thrust <= 0.0) {
                ADD_FAILURE() << name << ": " << need << " m/s short for \"" << phase.what << "\"";
                return 0.0;
            }
            Stage& stage = vehicle.stages[s];
            const double ve = stage.exhaustSpeed();
            const double available = ve * std::log(mass / (mass - stage.propellant));
            if (available >= need) {
                const double burnt = mass * (1.0 - std::exp(-need / ve));
                stage.propellant -= burnt;
                mass -= burnt;
                need = 0.0;
            } else {
                need -= available;
                mass -= stage.propellant;
                stage.propellant = 0.0;
                if (phase.landing) {
                    ADD_FAILURE() << name << ": the landing stage runs dry " << need << " m/s short";
                    return 0.0;
                }
                drop();
            }
        }
    }
    double left = 0.0;
    for (; s < vehicle.stages.size(); ++s) {
        const Stage& stage = vehicle.stages[s];
        if (stage.thrust > 0.0) left += stage.exhaustSpeed() * std::log(mass / (mass - stage.propellant));
        mass -= stage.dryMass + stage.propellant;
    }
    return left;
}

const double kEarthAscent = 3200.0;  // m/s to a low orbit, with the losses of the climb through the air

TEST_F(ExampleFlight, EveryStageBelowTheCommandPartHasEnginesAndTheirPropellant) {
    for (const std::string name : {"Sky Hopper", "Orbiter Two", "Moon Lander", "Docking Target", "Docking Chaser",
                                   "Mars Voyager"}) {
        const Vehicle vehicle = Build(name);
        ASSERT_GE(vehicle.stages.size(), 2u) << name;
        for (size_t i = 0; i + 1 < vehicle.stages.size(); ++i) {
            EXPECT_GT(vehicle.stages[i].thrust, 0.0) << name << " stage " << i;
            EXPECT_GT(vehicle.stages[i].propellant, 0.0) << name << " stage " << i;
        }
        EXPECT_GT(vehicle.stages.front().thrust / (vehicle.mass() * Body("Earth").surfaceGravity), kMinimumTwr)
            << name << ": lift-off";
        // Each thumbnail ships with its design.
        EXPECT_TRUE(fs::exists(kShipped / "Rockets" / "Thumbs" / (name + ".png"))) << name;
    }
}

TEST_F(ExampleFlight, TheHopperClimbsStraightAboveTheAirAndComesBackUnderItsParachute) {
    const Vehicle hopper = Build("Sky Hopper");
    ASSERT_FALSE(hopper.stages.empty());
    EXPECT_TRUE(hopper.parts.count("Parachute"));
    // Straight up on its first stage: burnout speed after gravity's share of the burn, then a
    // coast that must pass the top of the air with 10 % to spare.
    const Stage& stage = hopper.stages.front();
    const BodyDefinition& earth = Body("Earth");
    const double g = earth.surfaceGravity, mass = hopper.mass();
    const double burnTime = stage.propellant / stage.massFlow;
    const double burnout = stage.exhaustSpeed() * std::log(mass / (mass - stage.propellant)) - g * burnTime;
    EXPECT_GT(burnout * burnout / (2.0 * g), earth.atmosphereHeight * kMargin);
}

TEST_F(ExampleFlight, TheOrbiterReachesOrbitAndLeavesItAgain) {
    const Vehicle orbiter = Build("Orbiter Two");
    EXPECT_TRUE(orbiter.parts.count("Parachute"));
    Fly("Orbiter Two", orbiter, {{"climb to a low orbit", kEarthAscent, Body("Earth").surfaceGravity}, {"leave orbit", 60.0}});
}

TEST_F(ExampleFlight, TheMoonLanderReachesTheMoonAndLandsOnItsLegs) {
    const BodyDefinition& moon = Body("Moon");
    const Transfer transfer = Hohmann(Body("Earth"), moon);
    // Down from a low orbit: its orbital speed, and a third more for braking against gravity.
    const double landing = CircularSpeed(moon, LowOrbit(moon)) * 4.0 / 3.0;
    EXPECT_NEAR(transfer.departure, 945.0, 30.0);  // the scale of the solar system as designed
    Fly("Moon Lander", Build("Moon Lander"),
        {{"climb to a low orbit", kEarthAscent, Body("Earth").surfaceGravity},
         {"transfer to the Moon", transfer.departure},
         {"into a low lunar orbit", transfer.capture},
         {"landing", landing, moon.surfaceGravity, true}});
}

TEST_F(ExampleFlight, TheDockingPairReachesOrbitAndTheChaserMeetsTheTarget) {
    const Vehicle target = Build("Docking Target"), chaser = Build("Docking Chaser");
    for (const Vehicle* vehicle : {&target, &chaser}) EXPECT_TRUE(vehicle->parts.count("Docking Port"));
    // The chaser steers in with its thrusters, fed from its monopropellant tank.
    EXPECT_TRUE(chaser.parts.count("RCS"));
    EXPECT_TRUE(chaser.parts.count("N2H4 Tank"));
    const double g = Body("Earth").surfaceGravity;
    Fly("Docking Target", target, {{"climb to a low orbit", kEarthAscent, g}});
    Fly("Docking Chaser", chaser, {{"climb to a low orbit", kEarthAscent, g}, {"rendezvous with the target", 300.0}});
}

TEST_F(ExampleFlight, TheMarsVoyagerReachesMarsOrbitAndLandsItsProbe) {
    const BodyDefinition& mars = Body("Mars");
    const Transfer transfer = Hohmann(Body("Earth"), mars);
    EXPECT_NEAR(transfer.departure, 1100.0, 50.0);
    const Vehicle voyager = Build("Mars Voyager");
    EXPECT_TRUE(voyager.parts.count("Parachute"));
    // The air and the parachute take most of the speed; the engine brakes the last 400 m/s.
    Fly("Mars Voyager", voyager,
        {{"climb to a low orbit", kEarthAscent, Body("Earth").surfaceGravity},
         {"transfer to Mars", transfer.departure},
         {"into a low orbit of Mars", transfer.capture},
         {"landing", 400.0, mars.surfaceGravity, true}});
}

// --- the thumbnails -----------------------------------------------------------------------------

// The vehicle's box in a picture: the rows and columns with at least 6 opaque pixels (so an
// antenna a pixel or two wide does not count), and the number of opaque pixels.
struct Coverage {
    int pixels = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};
Coverage Opaque(const engine::Image& image) {
    Coverage c;
    std::vector<int> rows(static_cast<size_t>(image.height)), columns(static_cast<size_t>(image.width));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 128) {
                ++c.pixels;
                ++rows[static_cast<size_t>(y)];
                ++columns[static_cast<size_t>(x)];
            }
    for (int y = 0; y < image.height; ++y)
        if (rows[static_cast<size_t>(y)] >= 6) c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
    for (int x = 0; x < image.width; ++x)
        if (columns[static_cast<size_t>(x)] >= 6) c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
    return c;
}

TEST(ExampleThumbnail, EachShippedThumbnailIsTheGamesOwnPictureOfItsDesignCentredInTheFrame) {
    engine::test::TempDir data;
    engine::Paths::SetDataRoot(data.path());
    for (const char* folder : {"Rockets/Saves", "Rockets/Thumbs", "Rockets/Persistent"})
        fs::create_directories(data / folder);
    engine::test::GraphicsScene scene(engine::GraphicsMode::Offscreen, 256, 256);
    SKIP_WITHOUT_OFFSCREEN(scene);
    engine::World& world = scene.world;

    CallScene::VABMode = true;
    engine::GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().setEulerAngles({35.0f, 210.0f, 0.0f});
    sun.AddComponent<engine::Light>(engine::LightType::Directional).intensity = 1.1f;
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    RocketSave& save = world.CreateGameObject("FileSystem").AddComponent<RocketSave>();
    save.partsList = MakePartsCatalogue(false);
    save.highlightMaterial = engine::Material::Create("Transparent", engine::Color::clear());
    save.ThumbCamera = &MakeDesignThumbCamera(world).gameObject();
    world.Step(0.02);

    for (const std::string name : {"Sky Hopper", "Orbiter Two", "Moon Lander", "Docking Target", "Docking Chaser",
                                   "Mars Voyager"}) {
        SCOPED_TRACE(name);
        for (engine::Transform* part : std::vector<engine::Transform*>(construction.transform().children())) {
            part->gameObject().SetActive(false);
            part->SetParent(nullptr, true);
            world.Destroy(part->gameObject());
        }
        world.Step(0.02);
        // Loaded from the shipped file into the working data root, then saved there again.
        fs::copy_file(kShipped / "Rockets" / "Saves" / (name + ".build"), data / "Rockets" / "Saves" / (name + ".build"),
                      fs::copy_options::overwrite_existing);
        save.LoadFile(name, false);
        ASSERT_GT(construction.transform().childCount(), 0);
        float top = -1e9f, bottom = 1e9f;
        for (const engine::Transform* child : construction.transform().children()) {
            const float y = child->position().y, h = child->gameObject().GetComponent<Part>()->Height;
            top = std::max(top, y + h), bottom = std::min(bottom, y - h);
        }
        ASSERT_TRUE(save.SaveFile(false));
        world.Step(0.02);

        auto taken = engine::ReadPng(data / "Rockets" / "Thumbs" / (name + ".png"));
        ASSERT_TRUE(taken.ok()) << taken.error();
        const engine::Image& picture = taken.value();
        ASSERT_EQ(picture.width, ThumbTaker::kSize);
        ASSERT_EQ(picture.height, ThumbTaker::kSize);
        const Coverage c = Opaque(picture);
        // Not blank, and the vehicle in the middle: centred both ways within a few pixels, as
        // tall as the picture leaves room for (2 m above and below it).
        ASSERT_GT(c.pixels, picture.width * picture.height / 20);
        EXPECT_NEAR((c.minX + c.maxX) * 0.5, picture.width * 0.5, 8.0);
        EXPECT_NEAR((c.minY + c.maxY) * 0.5, picture.height * 0.5, 8.0);
        const double height = top - bottom;
        EXPECT_NEAR(c.maxY - c.minY + 1, picture.height * height / (height + 4.0), picture.height * 0.04);
        // The middle of the picture is the vehicle, not the background.
        EXPECT_GT(picture.rgba[(static_cast<size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4 + 3], 128);

        // The shipped picture is this one: regenerate it with "orvanta-tool examples" when the
        // parts or the design change.
        auto shipped = engine::ReadPng(kShipped / "Rockets" / "Thumbs" / (name + ".png"));
        ASSERT_TRUE(shipped.ok()) << shipped.error();
        ASSERT_EQ(shipped.value().rgba.size(), picture.rgba.size());
        int differing = 0;
        for (size_t i = 3; i < picture.rgba.size(); i += 4)
            differing += std::abs(static_cast<int>(picture.rgba[i]) - shipped.value().rgba[i]) > 128;
        EXPECT_LT(differing, c.pixels / 50) << "the shipped thumbnail no longer shows the design";
    }
}

}  // namespace
}  // namespace orvanta
