// The stage plan of vehicles built in the assembly building, against the rocket equation worked
// out by hand from the parts' own numbers: each engine's exhaust leaves at 10 x Efficiency m/s, a
// liquid engine at full throttle pushes with 10 x Thrust, a solid booster with Thrust; a stage
// burns the propellant its engines reach.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/assembly/StagePanel.h"
#include "game/flight/EngineParts.h"
#include "game/flight/StagePlan.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

constexpr double kG = 9.81;  // m/s^2, the weight the hand figures are taken at

// One stage as worked out by hand.
struct Expected {
    std::string part;
    int count;
    double m0, m1;       // kg
    double thrust;       // N
    double ve;           // m/s
    double burnTime;     // s
};

class StagePlanHand : public AssemblyScene {
protected:
    using GO = engine::GameObject;
    GO& Add(const std::string& name, float y, GO* to = nullptr, float x = 0.0f) { return AddPart(name, {x, y, 0.0f}, to); }
    static double Mass(GO& o) {
        const Part& p = *o.GetComponent<Part>();
        if (const pipeManager* node = o.GetComponent<pipeManager>())
            return p.DryMass() + static_cast<double>(node->fluidContent.volume) * node->fluidContent.density;
        return p.actualMass;
    }
    static double Fuel(GO& tank) {
        const pipeManager& node = *tank.GetComponent<pipeManager>();
        return static_cast<double>(node.fluidContent.volume) * node.fluidContent.density;
    }
    static const RocketEngine& E(GO& o) { return *o.GetComponent<RocketEngine>(); }
    static double Push(GO& o) { return E(o).SRB ? E(o).Thrust : 10.0 * E(o).Thrust; }
    static double Ve(GO& o) { return 10.0 * E(o).Efficiency; }
    // The burn of engines fed from `fuel` kg at ve, all pushing `thrust` together.
    static double Burn(double fuel, double thrust, double ve) { return fuel * ve / thrust; }
    void ClearHall() {
        for (GO* part : PartsInHall()) {
            part->SetActive(false);
            part->transform().SetParent(nullptr, true);
            world.Destroy(*part);
        }
        Step();
        nextId = 1;
    }
    double Total(const std::vector<GO*>& parts) const {
        double m = 0;
        for (GO* p : parts) m += Mass(*p);
        return m;
    }

    void Check(const std::vector<Expected>& expected) {
        const StagePlan plan = PlanVehicleStages(construction.transform(), kG);
        ASSERT_EQ(plan.stages.size(), expected.size());
        double total = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(i + 1));
            const Expected& e = expected[i];
            const PlannedStage& s = plan.stages[i];
            const double dv = e.m1 < e.m0 ? e.ve * std::log(e.m0 / e.m1) : 0.0;
            total += dv;
            EXPECT_EQ(s.number, static_cast<int>(i + 1));
            EXPECT_EQ(s.partName, e.part);
            EXPECT_EQ(s.partCount, e.count);
            EXPECT_NEAR(s.ignitionMass, e.m0, 1e-6 * e.m0);
            EXPECT_NEAR(s.burnoutMass, e.m1, 1e-6 * e.m0);
            EXPECT_NEAR(s.thrust, e.thrust, 1e-6 * (1.0 + e.thrust));
            EXPECT_NEAR(s.deltaV, dv, 1e-6 * (1.0 + dv));
            EXPECT_NEAR(s.burnTime, e.burnTime, 1e-6 * (1.0 + e.burnTime));
            EXPECT_NEAR(s.twrSurface, e.thrust / (e.m0 * kG), 1e-9 + 1e-6 * e.thrust / (e.m0 * kG));
            EXPECT_NEAR(s.twrVacuum, e.thrust / (e.m0 * kStandardGravity), 1e-9 + 1e-6 * e.thrust / e.m0);
            if (dv > 0) {
                EXPECT_NEAR(s.isp, e.ve / kStandardGravity, 1e-6 * e.ve);
            }
        }
        EXPECT_NEAR(plan.totalDeltaV, total, 1e-6 * (1.0 + total));
    }
};

TEST_F(StagePlanHand, OneStageBurnsItsTankToTheEnd) {
    GO& engine = Add("Engine Medium", 0.0f);
    GO& tank = Add("Fuel Tank", 2.0f, &engine);
    GO& pod = Add("Probe", 4.0f, &tank);
    const double m0 = Total({&engine, &tank, &pod});
    Check({{"Engine Medium", 1, m0, m0 - Fuel(tank), Push(engine), Ve(engine), Burn(Fuel(tank), Push(engine), Ve(engine))}});
}

TEST_F(StagePlanHand, TwoStagesDropTheLowerOneAtTheSeparator) {
    GO& engine1 = Add("Engine Large", 0.0f);
    GO& tank1 = Add("Fuel Tank", 2.0f, &engine1);
    GO& separator = Add("Separator", 3.5f, &tank1);
    GO& engine2 = Add("Engine Small", 4.0f, &separator);
    GO& tank2 = Add("Fuel Tank", 6.0f, &engine2);
    GO& pod = Add("Probe", 8.0f, &tank2);
    const double m0 = Total({&engine1, &tank1, &separator, &engine2, &tank2, &pod});
    const double upper = Total({&engine2, &tank2, &pod});
    Check({{"Engine Large", 1, m0, m0 - Fuel(tank1), Push(engine1), Ve(engine1), Burn(Fuel(tank1), Push(engine1), Ve(engine1))},
           {"Separator", 1, upper, upper, 0.0, 0.0, 0.0},
           {"Engine Small", 1, upper, upper - Fuel(tank2), Push(engine2), Ve(engine2),
            Burn(Fuel(tank2), Push(engine2), Ve(engine2))}});
}

// Two boosters of one kind within 0.3 m of each other fire together; 0.4 m apart, one at a time.
TEST_F(StagePlanHand, BoosterPairsStageTogetherOnlyWhenLevel) {
    for (const float apart : {0.2f, 0.4f}) {
        SCOPED_TRACE(apart);
        ClearHall();
        GO& engine = Add("Engine Medium", 0.0f);
        GO& tank = Add("Fuel Tank", 2.0f, &engine);
        GO& pod = Add("Probe", 4.0f, &tank);
        GO& tankA = Add("Solid Fuel Tank", 1.0f, &tank, 2.0f);
        GO& tankB = Add("Solid Fuel Tank", 1.0f + apart, &tank, -2.0f);
        GO& srbA = Add("SRB", -1.0f, &tankA, 2.0f);
        GO& srbB = Add("SRB", -1.0f + apart, &tankB, -2.0f);
        const double m0 = Total({&engine, &tank, &pod, &tankA, &tankB, &srbA, &srbB});
        const double core = Fuel(tank), solid = Fuel(tankA);
        const double m1 = m0 - 2 * solid;
        const Expected last{"Engine Medium", 1, m1, m1 - core, Push(engine), Ve(engine), Burn(core, Push(engine), Ve(engine))};
        if (apart < 0.3f) {
            Check({{"SRB", 2, m0, m1, 2 * Push(srbA), Ve(srbA), Burn(solid, Push(srbA), Ve(srbA))}, last});
        } else {
            Check({{"SRB", 1, m0, m0 - solid, Push(srbA), Ve(srbA), Burn(solid, Push(srbA), Ve(srbA))},
                   {"SRB", 1, m0 - solid, m1, Push(srbB), Ve(srbB), Burn(solid, Push(srbB), Ve(srbB))},
                   last});
        }
    }
}

// A tank reached only through a fuel line drains with the tank the engine sits on; without the
// pipe it stays full.
TEST_F(StagePlanHand, APipeFeedsAFarTankIntoTheStage) {
    for (const bool piped : {true, false}) {
        SCOPED_TRACE(piped);
        ClearHall();
        GO& engine = Add("Engine Medium", 0.0f);
        GO& tank = Add("Fuel Tank", 2.0f, &engine);
        GO& pod = Add("Probe", 4.0f, &tank);
        GO& hub = Add("Fuel Line", 2.0f, &tank, 1.5f);
        GO& far = Add("Fuel Tank", 2.0f, nullptr, -3.0f);
        Utility::idConnect(far, pod);  // held on, but not a neighbour of the engine's tank
        if (piped) hub.GetComponent<pipeManager>()->originPipeEnd_id.Set(0, far.GetComponent<Part>()->id);
        const double m0 = Total({&engine, &tank, &pod, &hub, &far});
        const double fuel = Fuel(tank) + Fuel(hub) + (piped ? Fuel(far) : 0.0);
        Check({{"Engine Medium", 1, m0, m0 - fuel, Push(engine), Ve(engine), Burn(fuel, Push(engine), Ve(engine))}});
    }
}

// An engine between two tanks that do not share asks each for the full demand: twice the
// propellant for the same push while both hold some, then the fuller one alone.
TEST_F(StagePlanHand, AnEngineBetweenTwoTanksBurnsBothAtOnce) {
    GO& lower = Add("Fuel Tank", -2.0f);
    GO& engine = Add("Engine Medium", 0.0f, &lower);
    GO& upper = Add("Fuel Tank", 2.0f, &engine);
    GO& pod = Add("Probe", 4.0f, &upper);
    pipeManager& low = *lower.GetComponent<pipeManager>();
    low.fluidContent.volume *= 0.25f;
    const double m0 = Total({&lower, &engine, &upper, &pod});
    const double fl = Fuel(lower), fu = Fuel(upper);
    const double T = Push(engine), ve = Ve(engine), flow = T / ve;  // kg/s from each fed tank
    const double m1 = m0 - 2 * fl, m2 = m1 - (fu - fl);
    const StagePlan plan = PlanVehicleStages(construction.transform(), kG);
    ASSERT_EQ(plan.stages.size(), 1u);
    const PlannedStage& s = plan.stages[0];
    EXPECT_NEAR(s.burnoutMass, m2, 1e-6 * m0);
    EXPECT_NEAR(s.deltaV, ve / 2 * std::log(m0 / m1) + ve * std::log(m1 / m2), 1e-6 * s.deltaV);
    EXPECT_NEAR(s.burnTime, fl / flow + (fu - fl) / flow, 1e-6 * s.burnTime);
}

TEST_F(StagePlanHand, AnEngineWithNoTankIsAStageWithoutBurn) {
    GO& engine = Add("Engine Small", 0.0f);
    GO& cone = Add("Nose Cone", 1.0f, &engine);
    GO& pod = Add("Probe", 2.0f, &cone);
    Add("Fuel Tank", 4.0f, &pod);  // attached to the probe, not to the engine
    const double m0 = Total(std::vector<GO*>{&engine, &cone, &pod, PartsInHall().back()});
    Check({{"Engine Small", 1, m0, m0, 0.0, 0.0, 0.0}});
}

TEST_F(StagePlanHand, ADesignWithoutEngineHasNoBurn) {
    GO& tank = Add("Fuel Tank", 0.0f);
    GO& pod = Add("Probe", 2.0f, &tank);
    const StagePlan plan = PlanVehicleStages(construction.transform(), kG);
    EXPECT_TRUE(plan.stages.empty());
    EXPECT_EQ(plan.totalDeltaV, 0.0);
    EXPECT_NEAR(plan.launchMass, Total({&tank, &pod}), 1e-6 * plan.launchMass);
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// The panel follows the vehicle from frame to frame: a stage appears with the engine, its delta-v
// grows with a second tank, and the body button changes the surface weight.
TEST_F(StagePlanHand, ThePanelFollowsTheVehicleAndTheChosenBody) {
    engine::GameObject& panelObject = world.CreateGameObject("StagePanel", &canvas.transform());
    StagePanel& panel = panelObject.AddComponent<StagePanel>();
    for (int i = 0; i < StagePanel::kRows; ++i) {
        StagePanel::Row row;
        row.object = &world.CreateGameObject("Row", &panelObject.transform());
        engine::Ref<engine::ui::Text>* cells[] = {&row.stage, &row.mass, &row.deltaV, &row.twrSurface, &row.twrVacuum, &row.burn};
        for (engine::Ref<engine::ui::Text>* cell : cells)
            *cell = &world.CreateGameObject("Cell", &row.object->transform()).AddComponent<engine::ui::Text>();
        panel.Rows.push_back(row);
    }
    panel.TotalText = &world.CreateGameObject("Total", &panelObject.transform()).AddComponent<engine::ui::Text>();

    GO& tank = Add("Fuel Tank", 2.0f);
    Add("Probe", 4.0f, &tank);
    Step();
    EXPECT_FALSE(panel.Rows[0].object->activeSelf());
    Add("Engine Medium", 0.0f, &tank);
    Step();
    ASSERT_TRUE(panel.Rows[0].object->activeSelf());
    EXPECT_FALSE(panel.Rows[1].object->activeSelf());
    const StagePlan one = PlanVehicleStages(construction.transform(), 9.81);
    EXPECT_EQ(panel.Rows[0].deltaV->text(), StagePanel::SpeedText(one.stages[0].deltaV));
    EXPECT_EQ(panel.Rows[0].burn->text(), StagePanel::TimeText(one.stages[0].burnTime));
    const std::string earth = panel.Rows[0].twrSurface->text();

    GO& second = Add("Fuel Tank", 6.0f, &tank);  // shares with the first: more propellant for the stage
    Step();
    EXPECT_NE(panel.Rows[0].deltaV->text(), StagePanel::SpeedText(one.stages[0].deltaV));
    second.SetActive(false);
    second.transform().SetParent(nullptr, true);
    world.Destroy(second);
    ConstructionHandler::UpdateMainRocketParts();
    Step();
    EXPECT_EQ(panel.Rows[0].deltaV->text(), StagePanel::SpeedText(one.stages[0].deltaV));

    panel.NextBody();
    Step();
    EXPECT_NE(panel.BodyName(), kPlanHomeBody);
    EXPECT_NE(panel.Rows[0].twrSurface->text(), earth);
    EXPECT_EQ(panel.Rows[0].twrVacuum->text(), StagePanel::RatioText(one.stages[0].twrVacuum));
}

TEST(StagePanelNumbers, AreShownInTheGamesUnits) {
    EXPECT_EQ(StagePanel::MassText(6006.59), "6.01 t");
    EXPECT_EQ(StagePanel::MassText(123456.0), "123 t");
    EXPECT_EQ(StagePanel::SpeedText(2109.8), "2110 m/s");
    EXPECT_EQ(StagePanel::RatioText(2.3759), "2.38");
    EXPECT_EQ(StagePanel::TimeText(63.95), "1:04");
    EXPECT_EQ(StagePanel::TimeText(3725.0), "1:02:05");
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// The shipped designs are stacks: sections joined by separators, each section's engine burning
// the tanks joined to it. Worked out here section by section from the design's own graph: the
// separator stays with the section below it, the probe's section is kept to the end, and the
// sections burn from the farthest one in.
class StagePlanExamples : public StagePlanHand, public ::testing::WithParamInterface<const char*> {};

TEST_P(StagePlanExamples, BurnAsTheirSectionsWorkedOutByHand) {
    auto design = ReadDesign(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / (std::string(GetParam()) + ".build"));
    ASSERT_TRUE(design.ok());
    std::map<int32_t, GO*> part;
    std::map<int32_t, const Parts*> record;
    for (const Parts& r : design.value().Parts) {
        part[r.id] = builder.UpdateOrCreatePart(r);
        record[r.id] = &r;
    }
    auto isSeparator = [&](int32_t id) { return part[id]->GetComponent<StageSeparator>() != nullptr; };
    // Sections: flood over attachments, never from a separator to a part above it.
    std::map<int32_t, int> section;
    int sections = 0;
    for (const auto& [start, unused] : part) {
        if (section.count(start)) continue;
        std::vector<int32_t> open{start};
        section[start] = sections;
        while (!open.empty()) {
            const int32_t id = open.back();
            open.pop_back();
            for (const int32_t next : record[id]->id_connected) {
                if (section.count(next) || !part.count(next)) continue;
                const bool cut = (isSeparator(id) && record[next]->pos.y > record[id]->pos.y) ||
                                 (isSeparator(next) && record[id]->pos.y > record[next]->pos.y);
                if (cut) continue;
                section[next] = sections;
                open.push_back(next);
            }
        }
        ++sections;
    }
    // From the probe's section outwards: each section's distance in separators.
    int32_t probe = 0;
    for (const auto& [id, o] : part)
        if (o->GetComponent<CommandPart>()) probe = id;
    std::vector<double> sectionMass(static_cast<size_t>(sections), 0.0);
    for (const auto& [id, o] : part) sectionMass[static_cast<size_t>(section[id])] += Mass(*o);
    std::vector<int> order{section[probe]};  // innermost first
    for (size_t k = 0; k < order.size(); ++k)
        for (const auto& [id, o] : part)
            if (section[id] == order[k])
                for (const int32_t next : record[id]->id_connected)
                    if (part.count(next) && std::find(order.begin(), order.end(), section[next]) == order.end())
                        order.push_back(section[next]);
    ASSERT_EQ(order.size(), static_cast<size_t>(sections));

    // Burn the sections from the outermost in.
    double vehicle = 0;
    for (const double m : sectionMass) vehicle += m;
    std::vector<double> expectedDv, expectedM0;
    for (auto s = order.rbegin(); s != order.rend(); ++s) {
        for (const auto& [id, o] : part) {
            if (section[id] != *s || !o->GetComponent<RocketEngine>()) continue;
            const RocketEngine& e = E(*o);
            std::set<int32_t> tanks, open;
            for (const int32_t next : record[id]->id_connected) open.insert(next);
            while (!open.empty()) {
                const int32_t t = *open.begin();
                open.erase(open.begin());
                const pipeManager* node = part.count(t) ? part[t]->GetComponent<pipeManager>() : nullptr;
                if (!node || node->typeOfEngine || node->fluidContent.chemical_formula != e.FuelType || tanks.count(t)) continue;
                tanks.insert(t);
                for (const int32_t next : record[t]->id_connected) open.insert(next);
            }
            double fuel = 0;
            for (const int32_t t : tanks) fuel += Fuel(*part[t]);
            expectedM0.push_back(vehicle);
            expectedDv.push_back(Ve(*o) * std::log(vehicle / (vehicle - fuel)));
            vehicle -= fuel;
            sectionMass[static_cast<size_t>(*s)] -= fuel;
        }
        if (*s != section[probe]) vehicle -= sectionMass[static_cast<size_t>(*s)];
    }

    const StagePlan plan = PlanVehicleStages(construction.transform(), kG);
    std::vector<const PlannedStage*> burns;
    for (const PlannedStage& stage : plan.stages)
        if (stage.burnTime > 0) burns.push_back(&stage);
    ASSERT_EQ(burns.size(), expectedDv.size());
    double total = 0;
    for (size_t i = 0; i < burns.size(); ++i) {
        EXPECT_NEAR(burns[i]->ignitionMass, expectedM0[i], 1e-6 * expectedM0[i]) << "burn " << i + 1;
        EXPECT_NEAR(burns[i]->deltaV, expectedDv[i], 1e-6 * expectedDv[i]) << "burn " << i + 1;
        total += expectedDv[i];
    }
    EXPECT_NEAR(plan.totalDeltaV, total, 1e-6 * total);
    EXPECT_GT(plan.totalDeltaV, 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StagePlanExamples,
                         ::testing::Values("Sky Hopper", "Orbiter Two", "Moon Lander", "Docking Target", "Docking Chaser",
                                           "Mars Voyager"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace orvanta::test
